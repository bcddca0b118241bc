// SPDX-License-Identifier: GPL-3.0-or-later
// Hotlap answers: the chart and the list of the user's hotlaps. Any answer gives rows, an empty
// view or a refusal, never more rows than lines, and every row fills every column.
#include "FuzzInput.h"
#include "lfsworld/HotlapAnswers.h"
#include "replay/ReferenceData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ReferenceData reference;
    static const QString carInfo = FuzzInput::referenceFile("carinfo.ini");
    static const QString trackInfo = FuzzInput::referenceFile("trackinfo.ini");
    const QStringList lines = HotlapAnswers::answerLines(FuzzInput::bytes(data, size));
    const HotlapAnswers::View chart = HotlapAnswers::readChart(lines);
    const HotlapAnswers::View mine =
        HotlapAnswers::readMyHotlaps(lines, reference, carInfo, trackInfo);
    for (const HotlapAnswers::View *view : {&chart, &mine}) {
        if (view->rows.size() > lines.size())
            __builtin_trap();
        if (view->status != HotlapAnswers::View::Status::Rows && !view->rows.isEmpty())
            __builtin_trap(); // a refused or empty answer shows nothing of itself
        for (const QStringList &row : view->rows)
            if (row.size() != 4)
                __builtin_trap();
    }
    return 0;
}

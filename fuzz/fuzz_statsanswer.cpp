// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics answers: world records and personal bests. Any answer converts or is refused; the
// table is never left half written.
#include "FuzzInput.h"
#include "lfsworld/LFSWorldTables.h"
#include "replay/ReferenceData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ReferenceData reference;
    static const QString trackInfo = FuzzInput::referenceFile("trackinfo.ini");
    static const QString table = QStringLiteral("/tmp/tarvane-fuzz-%1.ini").arg(qint64(::getpid()));
    static const QString splits =
        QStringLiteral("/tmp/tarvane-fuzz-%1-splits.ini").arg(qint64(::getpid()));
    const QString &answer = FuzzInput::writeFile(data, size);
    const LFSWLog quiet = [](const QString &, const QString &) {};
    LFSWorldTables::convertWorldRecords(answer, table, splits, nullptr, trackInfo, reference,
                                        quiet);
    LFSWorldTables::convertPersonalBests(answer, table, nullptr, quiet);
    return 0;
}

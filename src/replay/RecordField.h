// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One field of a record kind: the name its cache column carries and where the record keeps the
// value, as text or as a decimal number (an int, or a wide one for values past its range). A kind's
// table lists them in line order; the record codec, the cache schema and everything else that walks
// the fields read the same table.
template <typename Record> struct RecordField
{
    constexpr RecordField(const char *fieldName, QString Record::*textMember)
        : name(fieldName), text(textMember)
    {
    }
    constexpr RecordField(const char *fieldName, int Record::*numberMember)
        : name(fieldName), number(numberMember)
    {
    }

    constexpr RecordField(const char *fieldName, qint64 Record::*wideMember)
        : name(fieldName), wide(wideMember)
    {
    }

    constexpr bool isNumber() const { return number != nullptr || wide != nullptr; }

    const char *name;
    QString Record::*text = nullptr;
    int Record::*number = nullptr;
    qint64 Record::*wide = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <limits>
#include <optional>

// A number of plain decimal digits, perhaps negative, that fits T; none for any other text.
// Nearly every number a record or time text holds is one; Qt's general reading costs several
// times more, so callers fall back to it only for the rest.
template <typename T> std::optional<T> plainDecimal(QStringView text)
{
    const bool negative = !text.isEmpty() && text.front() == u'-';
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return std::nullopt;
    return T(value);
}

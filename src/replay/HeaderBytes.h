// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/GameText.h"
#include "replay/ValueTexts.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

// Header bytes as far as the file holds them: a number past the end reads as -1 and a text
// past the end as empty text.
class HeaderBytes final
{
public:
    explicit HeaderBytes(QByteArray data) : m_data(std::move(data)) {}

    bool startsWith(const char *magic) const { return m_data.startsWith(magic); }

    int byte(int offset) const
    {
        return offset < m_data.size() ? static_cast<unsigned char>(m_data.at(offset)) : -1;
    }

    int word(int offset) const
    {
        if (offset + 2 > m_data.size())
            return -1;
        return qFromLittleEndian<quint16>(m_data.constData() + offset);
    }

    qint32 int32(int offset) const
    {
        if (offset + 4 > m_data.size())
            return -1;
        return qFromLittleEndian<qint32>(m_data.constData() + offset);
    }

    // An IEEE float; NaN past the end.
    float float32(int offset) const
    {
        if (offset + 4 > m_data.size())
            return std::numeric_limits<float>::quiet_NaN();
        const quint32 bits = qFromLittleEndian<quint32>(m_data.constData() + offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The game's text up to the first NUL, decoded from its code pages. TAB, CR and LF end it
    // too: the record texts use them as separators, and the game never writes them into a name.
    QString text(int offset, int width) const
    {
        const int end = std::min<int>(offset + width, m_data.size());
        int stop = offset;
        while (stop < end) {
            const char c = m_data.at(stop);
            if (c == '\0' || c == '\t' || c == '\n' || c == '\r')
                break;
            ++stop;
        }
        return stop > offset
                   ? GameText::decode(QByteArrayView(m_data.constData() + offset, stop - offset))
                   : QString();
    }

    // The four bytes minutes, seconds, hundredths, thousandths.
    QString splitTime(int offset) const
    {
        return ValueTexts::splitText(byte(offset), byte(offset + 1), byte(offset + 2),
                                     byte(offset + 3));
    }

private:
    QByteArray m_data;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/VigenereCipher.h"

#include <algorithm>

VigenereCipher::VigenereCipher(QByteArray key) : m_key(std::move(key))
{
}

QByteArray VigenereCipher::encipher(const QByteArray &plain) const
{
    return shifted(plain, 1);
}

QByteArray VigenereCipher::decipher(const QByteArray &enciphered) const
{
    return shifted(enciphered, -1);
}

bool VigenereCipher::isValidKey(const QByteArray &key)
{
    return key.size() == KeyLength &&
           std::all_of(key.cbegin(), key.cend(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

QByteArray VigenereCipher::shifted(const QByteArray &text, int direction) const
{
    // Without this return, the modulo by m_key.size() below would divide by zero.
    if (m_key.isEmpty())
        return text;
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Read as unsigned, so a byte above 0x7f counts as 128 to 255 and not as a negative
        // number.
        const int byte = static_cast<unsigned char>(text.at(i));
        const int shift = static_cast<unsigned char>(m_key.at(i % m_key.size()));
        // Adding 256 keeps the dividend non-negative, because C++ keeps the sign of a negative
        // one. Deciphering byte 10 with shift 65 gives (10 - 65 + 256) % 256 = 201, and
        // enciphering 201 gives 10 again.
        result[i] = static_cast<char>((byte + direction * shift + 256) % 256);
    }
    return result;
}

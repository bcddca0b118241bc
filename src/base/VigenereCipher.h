// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The cipher that keeps the LFSWorld ident key out of plain sight in the settings file: byte i
// is shifted by key byte (i mod key length), modulo 256, so the result is as long as the input.
class VigenereCipher final
{
public:
    explicit VigenereCipher(QByteArray key);

    // An empty key leaves the text as it is.
    QByteArray encipher(const QByteArray &plain) const;
    QByteArray decipher(const QByteArray &enciphered) const;

    // The installation's key: exactly ten printable ASCII characters.
    static bool isValidKey(const QByteArray &key);

    static constexpr int KeyLength = 10;

private:
    QByteArray shifted(const QByteArray &text, int direction) const;

    QByteArray m_key;
};

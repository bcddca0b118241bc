// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/GameText.h"

#include <QByteArray>

#include <array>
#include <cerrno>
#include <iconv.h>

namespace GameText {

namespace {

enum class Page
{
    Latin,
    Greek,
    Cyrillic,
    Japanese,
    CentralEuropean,
    Turkish,
    Baltic,
    TraditionalChinese,
    SimplifiedChinese,
    Korean,
    Count
};

constexpr std::array<const char *, size_t(Page::Count)> PageNames = {
    "CP1252", "CP1253", "CP1251", "CP932", "CP1250", "CP1254", "CP1257", "CP950", "CP936", "CP949"};

bool pageOfLetter(char letter, Page *page)
{
    switch (letter) {
    case 'L':
        *page = Page::Latin;
        return true;
    case 'G':
        *page = Page::Greek;
        return true;
    case 'C':
        *page = Page::Cyrillic;
        return true;
    case 'J':
        *page = Page::Japanese;
        return true;
    case 'E':
        *page = Page::CentralEuropean;
        return true;
    case 'T':
        *page = Page::Turkish;
        return true;
    case 'B':
        *page = Page::Baltic;
        return true;
    case 'H':
        *page = Page::TraditionalChinese;
        return true;
    case 'S':
        *page = Page::SimplifiedChinese;
        return true;
    case 'K':
        *page = Page::Korean;
        return true;
    default:
        return false;
    }
}

// The characters a name cannot hold as themselves.
char symbolOfLetter(char letter)
{
    switch (letter) {
    case 'v':
        return '|';
    case 'a':
        return '*';
    case 'c':
        return ':';
    case 'd':
        return '\\';
    case 's':
        return '/';
    case 'q':
        return '?';
    case 't':
        return '"';
    case 'l':
        return '<';
    case 'r':
        return '>';
    case 'h':
        return '#';
    default:
        return 0;
    }
}

// In the double-byte pages a lead byte takes the next byte with it, whatever that byte is,
// so a trail byte equal to "^" is no escape.
bool isLeadByte(Page page, unsigned char byte)
{
    switch (page) {
    case Page::Japanese:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case Page::TraditionalChinese:
    case Page::SimplifiedChinese:
    case Page::Korean:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

// One converter per page and thread, opened on first use: scans decode on several threads.
class Converters final
{
public:
    ~Converters()
    {
        for (iconv_t &c : m_open) {
            if (c != iconv_t(-1))
                iconv_close(c);
        }
    }
    iconv_t of(Page page)
    {
        iconv_t &c = m_open[size_t(page)];
        if (c == iconv_t(-1))
            c = iconv_open("UTF-16LE", PageNames[size_t(page)]);
        return c;
    }

private:
    std::array<iconv_t, size_t(Page::Count)> m_open = [] {
        std::array<iconv_t, size_t(Page::Count)> none;
        none.fill(iconv_t(-1));
        return none;
    }();
};

// Bytes the page does not define (and a lone lead byte at the end) become U+FFFD each, and the
// rest of the run still converts.
void appendConverted(QString &out, Page page, const char *data, size_t size)
{
    if (size == 0)
        return;
    thread_local Converters converters;
    const iconv_t converter = converters.of(page);
    if (converter == iconv_t(-1)) {
        out.append(QString::fromLatin1(data, qsizetype(size)));
        return;
    }
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // No character of these pages takes more than two UTF-16 units per byte.
    QByteArray buffer(qsizetype(size) * 4 + 8, Qt::Uninitialized);
    char *in = const_cast<char *>(data);
    size_t inLeft = size;
    while (inLeft > 0) {
        char *outStart = buffer.data();
        char *outPtr = outStart;
        size_t outLeft = size_t(buffer.size());
        const size_t done = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(reinterpret_cast<const QChar *>(outStart), (outPtr - outStart) / 2);
        if (done != size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: one byte the page cannot take. Some converters (CP949) report a bad
        // pair at the end after taking both bytes.
        out.append(QChar(QChar::ReplacementCharacter));
        if (inLeft == 0)
            break;
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
}

bool isPlainAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '^')
            return false;
    }
    return true;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    // Most names are plain ASCII: they read the same in every page.
    if (isPlainAscii(bytes))
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    Page page = Page::Latin;
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype runStart = 0;
    qsizetype i = 0;
    const auto flush = [&](qsizetype end) {
        appendConverted(out, page, data + runStart, size_t(end - runStart));
    };
    while (i < size) {
        const unsigned char byte = static_cast<unsigned char>(data[i]);
        if (isLeadByte(page, byte)) {
            i += 2;
            continue;
        }
        if (byte != '^' || i + 1 >= size) {
            ++i;
            continue;
        }
        const char next = data[i + 1];
        Page switched;
        if (pageOfLetter(next, &switched)) {
            flush(i);
            page = switched;
        } else if (const char symbol = symbolOfLetter(next)) {
            flush(i);
            out.append(QLatin1Char(symbol));
        } else if (next == '^') {
            flush(i);
            out.append(QLatin1String("^^"));
        } else {
            // A colour code or a caret of no meaning stays as written.
            i += 1;
            continue;
        }
        i += 2;
        runStart = i;
    }
    flush(std::min(i, size));
    return out;
}

} // namespace GameText

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cp932.h"

#include <cerrno>
#include <iconv.h>

namespace {

// A converter; iconv descriptors are not shared between threads.
class Iconv
{
public:
    Iconv(const char *to, const char *from) : m_converter(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok()) iconv_close(m_converter);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool ok() const { return m_converter != reinterpret_cast<iconv_t>(-1); }
    // Back to the initial shift state, whatever a failed conversion left.
    void reset() { iconv(m_converter, nullptr, nullptr, nullptr, nullptr); }
    // One call of iconv: the irreversible conversions made, or -1 with errno set.
    size_t convert(char **src, size_t *inLeft, char **dst, size_t *outLeft)
    {
        return iconv(m_converter, src, inLeft, dst, outLeft);
    }

    std::optional<QByteArray> run(const char *in, size_t inLeft)
    {
        if (!ok()) return std::nullopt;
        QByteArray out;
        out.resize(static_cast<qsizetype>(inLeft * 2 + 16));
        char *src = const_cast<char *>(in);
        char *dst = out.data();
        size_t outLeft = static_cast<size_t>(out.size());
        while (inLeft > 0) {
            size_t r = iconv(m_converter, &src, &inLeft, &dst, &outLeft);
            if (r != static_cast<size_t>(-1)) {
                if (r != 0) // glibc counts irreversible conversions here; we want none
                    return std::nullopt;
                break;
            }
            if (errno == E2BIG) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                outLeft = static_cast<size_t>(out.size() - used);
                continue;
            }
            return std::nullopt; // EILSEQ or EINVAL: invalid or truncated input
        }
        out.resize(dst - out.data());
        return out;
    }

private:
    iconv_t m_converter;
};

} // namespace

namespace Cp932 {

namespace {

std::optional<QString> decodeWhole(const QByteArray &bytes)
{
    if (bytes.isEmpty()) return QString();
    Iconv cv("UTF-16LE", "CP932");
    auto out = cv.run(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!out) return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(out->constData()), out->size() / 2);
}

} // namespace

std::optional<QString> decode(const QByteArray &bytes)
{
    if (bytes.isEmpty()) return QString();
    // A test file is ASCII but for a few texts. Code page 932 maps the bytes 0x00-0x7F to the same
    // code points, so stretches of them are taken as they are, the rest through iconv in pieces that
    // end before a byte below 0x40: such a byte is never the second byte of a double-byte character,
    // so every piece ends where a character ends or where decoding the whole text fails as well. No
    // code page 932 character is more than one UTF-16 unit, so the text has room for each piece. On
    // any failure the whole text is decoded again at once, which gives the answer.
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = start;
    // The decoder is opened once a thread (opening one costs more than a short file's pieces) and
    // put back into its initial state before the first piece of each text.
    Iconv *cv = nullptr;
    qsizetype i = 0;
    while (i < n) {
        while (i < n && in[i] < 0x80)
            *out++ = in[i++];
        if (i == n) break;
        qsizetype end = i + 1;
        while (end < n && in[end] >= 0x40)
            ++end;
        if (!cv) {
            static thread_local Iconv decoder("UTF-16LE", "CP932");
            cv = &decoder;
            if (cv->ok()) cv->reset();
        }
        char *src = const_cast<char *>(bytes.constData() + i);
        size_t inLeft = static_cast<size_t>(end - i);
        char *dst = reinterpret_cast<char *>(out);
        size_t outLeft = static_cast<size_t>(n - (out - start)) * sizeof(char16_t);
        if (!cv->ok() || cv->convert(&src, &inLeft, &dst, &outLeft) != 0 || inLeft != 0)
            return decodeWhole(bytes);
        out = reinterpret_cast<char16_t *>(dst);
        i = end;
    }
    text.truncate(out - start);
    return text;
}

std::optional<QByteArray> encode(const QString &text)
{
    if (text.isEmpty()) return QByteArray();
    Iconv cv("CP932", "UTF-16LE");
    return cv.run(reinterpret_cast<const char *>(text.utf16()), static_cast<size_t>(text.size()) * 2);
}

bool canEncode(const QString &text)
{
    return encode(text).has_value();
}

} // namespace Cp932

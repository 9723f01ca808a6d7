#include "cp932.h"

#include <cerrno>
#include <iconv.h>

namespace {

// A converter opened once per call; iconv descriptors are not shared between threads.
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

std::optional<QString> decode(const QByteArray &bytes)
{
    if (bytes.isEmpty()) return QString();
    Iconv cv("UTF-16LE", "CP932");
    auto out = cv.run(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!out) return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(out->constData()), out->size() / 2);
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

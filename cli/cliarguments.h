// SPDX-License-Identifier: GPL-3.0-or-later
// Argument pieces shared by the commands of hytrace-cli.
#pragma once

#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <optional>

// Walks a command's arguments one at a time; an option takes the arguments after it as its values.
class ArgumentReader
{
public:
    explicit ArgumentReader(const QStringList &args) : m_args(args) {}

    // Moves onto the next argument; false after the last.
    bool next() { return ++m_i < m_args.size(); }
    const QString &current() const { return m_args[m_i]; }
    // "--help" or "-h".
    bool isHelp() const { return current() == u"--help" || current() == u"-h"; }
    // Whether n more arguments follow the current one.
    bool hasValues(int n = 1) const { return m_i + n < m_args.size(); }
    // The n arguments after the current one, moving onto the last of them; nullopt, without moving,
    // when fewer follow.
    std::optional<QStringList> takeValues(int n)
    {
        if (!hasValues(n)) return std::nullopt;
        const QStringList values = m_args.mid(m_i + 1, n);
        m_i += n;
        return values;
    }
    std::optional<QString> takeValue()
    {
        if (!hasValues()) return std::nullopt;
        return m_args[++m_i];
    }
    // The method after "--default-method" ("0" or "1"), moving onto it; nullopt, without moving, when
    // missing or not a method.
    std::optional<int16_t> takeDefaultMethod()
    {
        if (!hasValues() || (m_args[m_i + 1] != u"0" && m_args[m_i + 1] != u"1")) return std::nullopt;
        return static_cast<int16_t>(m_args[++m_i].toInt());
    }

private:
    const QStringList &m_args;
    int m_i = -1;
};

// Shows a command's usage and gives the exit code it ends with: 0 on standard output (the usage was
// asked for), 2 on standard error (the arguments were wrong).
template <typename Usage> int ShowUsage(const Usage &usage, FILE *to)
{
    usage(to);
    return to == stdout ? 0 : 2;
}

// The files of a command that reads test files, after "--help" and "--default-method 0|1" (the method
// for files without a header, into *defaultMethod), and "--details" when the command takes it (details
// given). On "--help", another "--" option or no file shows the usage and returns nullopt with
// *exitCode 0 after "--help" and 2 otherwise.
inline std::optional<QStringList> ReadMethodAndFiles(const QStringList &args, void (*usage)(FILE *),
                                                     int16_t *defaultMethod, int *exitCode,
                                                     bool *details = nullptr)
{
    const auto stop = [&](FILE *to) {
        *exitCode = ShowUsage(usage, to);
        return std::nullopt;
    };
    QStringList files;
    ArgumentReader arg(args);
    while (arg.next()) {
        const QString &a = arg.current();
        if (arg.isHelp()) return stop(stdout);
        const auto method = a == u"--default-method" ? arg.takeDefaultMethod() : std::nullopt;
        if (method)
            *defaultMethod = *method;
        else if (details && a == u"--details")
            *details = true;
        else if (a.startsWith(u"--"))
            return stop(stderr);
        else
            files << a;
    }
    if (files.isEmpty()) return stop(stderr);
    return files;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A JSON object written byte for byte as QJsonDocument writes it in its compact form (members in the
// order of their keys, strings in UTF-8 with the same escapes, numbers the same way), without building
// a QJsonObject first: the analyze command writes one such object a file.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

class JsonObjectWriter
{
public:
    // Keys are ASCII literals (or other text that outlives the writer).
    void add(const char *key, const QString &text);
    void add(const char *key, bool value);
    void add(const char *key, int value);
    // A number; null when it is not finite.
    void addNumber(const char *key, double value);
    // The number rounded to nine significant digits (enough to tell every single-precision value
    // apart); null when it is not finite.
    void addRounded(const char *key, double value);
    void addNull(const char *key);
    // A value already written: an array or an object.
    void addJson(const char *key, const QByteArray &json);
    void addJson(const char *key, const std::string &json);

    // The object; the writer is empty again afterwards.
    QByteArray take();
    // The same, added at the end of out.
    void takeInto(std::string &out);

    static QByteArray string(const QString &text);
    static QByteArray number(double value);
    // number() of the value rounded to nine significant digits, a half away from zero as
    // QString::number(value, 'g', 9) rounds.
    static QByteArray rounded(double value);
    static void appendRounded(std::string &out, double value);

private:
    struct Member
    {
        const char *key;
        size_t keyLength;
        size_t start; // of the value in m_values
        size_t size;
    };
    void member(const char *key, const char *json, size_t size);
    void member(const char *key, const QByteArray &json)
    {
        member(key, json.constData(), size_t(json.size()));
    }

    std::vector<Member> m_members;
    std::string m_values;
};

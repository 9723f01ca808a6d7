// SPDX-License-Identifier: GPL-3.0-or-later
// The test data file (".HYT"): written as "HYT002", read as "HYT002", "HYT001", "HYTM01" or the older
// headerless variant. Code page 932 text with CR LF line ends.
#pragma once

#include "core/testrecord.h"

#include <QString>

enum class TestFileVariant { HYT002, HYT001, HYTM01, Headerless };

QString VariantName(TestFileVariant variant); // "HYT002", "HYT001", "HYTM01", "headerless"

struct TestFileReadResult
{
    bool ok = false;
    TestFileVariant variant = TestFileVariant::HYT002;
    QString error; // why the read failed (Japanese), for the command-line tool; windows stay silent
};

// Reads one file into the record. The record is changed only when the whole read succeeds; on failure
// it is left exactly as it was. RecIgnore is cleared before a successful read fills it. Only a regular
// file is read (a link followed): a folder, a device or a FIFO fails with its own reason. Every text
// field is kept whole, however long; the pages fit or cut a text where they draw it.
TestFileReadResult ReadTestFile(const QString &path, TestRecord &record);
// The same on text already decoded (used by the fuzz target and the tests).
TestFileReadResult ReadTestText(const QString &text, TestRecord &record);
// One file of a run over many files: read into a record as it is at start-up with startMethod, so that
// what the file does not carry (an "HYTM01" file has no method and no fit points) is not taken from the
// file read before. The record becomes that record only when the file reads.
TestFileReadResult ReadTestFileAsAtStartUp(const QString &path, TestRecord &record, int16_t startMethod);

// Writes the record as "HYT002" with the row counts it holds (the main window recounts them first),
// replacing the file atomically. Fails without touching the file when a text field holds a character
// code page 932 cannot carry or a double quote, or a number is not finite; error names the field.
bool WriteTestFile(const QString &path, const TestRecord &record, QString *error = nullptr);
// The file's text as it would be written; empty with error set when the record cannot be written.
QString TestFileText(const TestRecord &record, QString *error = nullptr);

// The file format cannot carry a double quote inside a text: the entry boxes and the readers turn it
// into the full-width right quotation mark, which reads back as typed.
QString WithoutDoubleQuotes(const QString &text);

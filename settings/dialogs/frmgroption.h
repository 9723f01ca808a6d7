// SPDX-License-Identifier: GPL-3.0-or-later
// The graph options dialog: the data sheet's pen widths, the graph's colours and the A4 lock. It edits
// working copies and writes them into the settings on OK only.
#pragma once

#include "core/appsettings.h"

#include <QDialog>
#include <QStringList>
#include <array>

class EntryKeys;
class QCheckBox;
class QLayout;
class QComboBox;
class QLineEdit;
class QTabWidget;

// The sixteen colour names of the graph palette, colour numbers 0 to 15 in order.
const QStringList &GraphColorNames();

// The working width of a width box's text: its number rounded to a whole number as the box shows it
// after leaving (halves away from zero), 0 for an empty or non-numeric text, held to the 16-bit range.
int16_t WidthOfText(const QString &text);

// The colour number at the start of a colour name ("9 明るい青" gives 9).
int16_t ColorNumberOfName(const QString &name);

class FrmGrOption : public QDialog
{
    Q_OBJECT
public:
    FrmGrOption(AppSettings &settings, QWidget *parent = nullptr);

    void accept() override;

private:
    // The sections of the form.
    void buildEntryBoxes(EntryKeys &keys);
    QWidget *buildSheetPage();
    QWidget *buildGraphPage();
    void setEnterOrder(EntryKeys &keys);
    void connectWorkingCopies();

    void showWorkingCopies();

    AppSettings &m_settings;
    AppSettings m_working; // the working copies: A4Locked, LineWidth[1..4], GraphColor[1..3]

    QTabWidget *m_tabs = nullptr;
    QCheckBox *m_a4LockBox = nullptr;
    std::array<QLineEdit *, 5> m_widthBox{};
    std::array<QComboBox *, 4> m_colorList{};
};

// Shows the dialog modally; true when it was closed with OK (the settings then hold the new values).
bool RunGraphOptions(AppSettings &settings, QWidget *parent);

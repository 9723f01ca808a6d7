// The message boxes of the data sheet and its preview, through one seam a test can answer.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

struct SheetMessage
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
};

// With a hook set, messages go to it instead of a box (tests); an empty hook restores the boxes.
void SetSheetMessageHook(std::function<void(const SheetMessage &)> hook);

// A modal box with an OK button only.
void ShowSheetMessage(QWidget *parent, const SheetMessage &message);

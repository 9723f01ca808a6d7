#include "numberbox.h"

#include <QLineEdit>

double NumberOfBox(const QString &text)
{
    return NumberOfText(HalfWidthNumberText(text));
}

QString LeftNumberBoxText(const QString &text, std::optional<Mask> mask)
{
    const QString ascii = HalfWidthNumberText(text);
    return mask ? ApplyMask(ascii, *mask) : ascii;
}

void LeaveNumberBox(QLineEdit *box, std::optional<Mask> mask)
{
    const QString shown = LeftNumberBoxText(box->text(), mask);
    if (shown != box->text()) box->setText(shown);
}

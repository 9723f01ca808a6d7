#include "sheetmessage.h"

namespace {
std::function<void(const SheetMessage &)> &hook()
{
    static std::function<void(const SheetMessage &)> h;
    return h;
}
} // namespace

void SetSheetMessageHook(std::function<void(const SheetMessage &)> h)
{
    hook() = std::move(h);
}

void ShowSheetMessage(QWidget *parent, const SheetMessage &message)
{
    if (hook()) {
        hook()(message);
        return;
    }
    QMessageBox box(message.icon, message.title, message.text, QMessageBox::Ok, parent);
    box.exec();
}

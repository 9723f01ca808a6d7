// SPDX-License-Identifier: GPL-3.0-or-later
// The small pictures of the toolbar buttons, drawn by the program itself.
#pragma once

#include <QIcon>
#include <QString>

// The picture of the button with this key ("新規作成", "開く", "保存", "上書保存", "データシート",
// "一覧表", "連続印刷", "プリンタ設定"); an empty icon for any other key.
QIcon ToolbarIcon(const QString &key);

// SPDX-License-Identifier: GPL-3.0-or-later
// The application title, the product name used in window captions.
#pragma once

#include <QString>

inline const QString ApplicationTitle = QStringLiteral("Hytrace");

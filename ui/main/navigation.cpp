// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/navigation.h"

#include "core/testrecord.h"
#include "ui/common/numberbox.h"

#include <QHash>

namespace {

QHash<QString, BoxMoves> buildMoves()
{
    const auto t1 = [](int i) { return ControlName("t1", i); };
    const auto q1 = [](int i) { return ControlName("q1", i); };
    const auto t2 = [](int i) { return ControlName("t2", i); };
    const auto wl2 = [](int i) { return ControlName("wl2", i); };
    const QString kenmei = QStringLiteral("TxtKenmei"), bvno = QStringLiteral("bvno");
    const QString dept0 = QStringLiteral("dept(0)"), dept1 = QStringLiteral("dept(1)");
    const QString prewl0 = QStringLiteral("prewl(0)"), prewl1 = QStringLiteral("prewl(1)");
    constexpr int rates = WindowRateRows, last = WindowRecoveryRows - 1;

    QHash<QString, BoxMoves> m;
    // {Enter, Down, Up, Shift+Right, Shift+Left}
    m[kenmei] = {bvno, bvno, wl2(last), {}, {}};
    m[bvno] = {dept0, dept0, kenmei, {}, {}};
    m[dept0] = {dept1, dept1, bvno, dept1, bvno};
    m[dept1] = {prewl0, prewl0, dept0, prewl0, dept0};
    m[prewl0] = {prewl1, prewl1, dept1, prewl1, dept1};
    m[prewl1] = {t1(1), t1(1), prewl0, t1(1), prewl0};
    for (int i = 1; i <= rates; ++i) {
        m[t1(i)] = {q1(i), i < rates ? t1(i + 1) : q1(1), i > 1 ? t1(i - 1) : prewl1, q1(i), q1(i)};
        m[q1(i)] = {i < rates ? t1(i + 1) : t2(1), i < rates ? q1(i + 1) : t2(0),
                    i > 1 ? q1(i - 1) : t1(rates), t1(i), t1(i)};
    }
    const int rows = WindowRecoveryRows;
    for (int i = 0; i <= last; ++i) {
        // Shift+Left from a time box reaches the level box of the same row in the previous column,
        // Shift+Right from a level box the time box of the same row in the next column.
        m[t2(i)] = {wl2(i), i < last ? t2(i + 1) : wl2(0), i > 0 ? t2(i - 1) : q1(rates), wl2(i),
                    wl2((i + 20) % rows)};
        m[wl2(i)] = {i < last ? t2(i + 1) : QStringLiteral("TxtKiji"), i < last ? wl2(i + 1) : bvno,
                     i > 0 ? wl2(i - 1) : t2(last), t2((i + 10) % rows), t2(i)};
    }
    m[QStringLiteral("TxtKinji")] = {dept0, {}, {}, {}, {}};
    return m;
}

const QHash<QString, BoxMoves> &moves()
{
    static const QHash<QString, BoxMoves> table = buildMoves();
    return table;
}

} // namespace

QString MoveTarget(const QString &box, MoveKey key)
{
    const auto it = moves().constFind(box);
    if (it == moves().constEnd()) return QString();
    switch (key) {
    case MoveKey::Enter:
        return it->enter;
    case MoveKey::Down:
        return it->down;
    case MoveKey::Up:
        return it->up;
    case MoveKey::ShiftRight:
        return it->shiftRight;
    case MoveKey::ShiftLeft:
        return it->shiftLeft;
    }
    return QString();
}

bool EnterProposesNextRateTime(const QString &box)
{
    for (int i = 1; i < WindowRateRows; ++i)
        if (box == ControlName("q1", i)) return true;
    return false;
}

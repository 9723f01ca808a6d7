// SPDX-License-Identifier: GPL-3.0-or-later
#include "loggerimportdialog.h"

#include "dialogs.h"
#include "loggerplot.h"
#include "numberbox.h"
#include "numbers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Kind { LevelGround, LevelCasing, Head, Pressure };

QString delimiterName(QChar d)
{
    if (d == u'\t') return QStringLiteral("タブ");
    if (d == u';') return QStringLiteral("セミコロン");
    return QStringLiteral("カンマ");
}

QString timeFormName(LoggerTimeForm f)
{
    switch (f) {
    case LoggerTimeForm::DateTime:
        return QStringLiteral("日時");
    case LoggerTimeForm::TimeOfDay:
        return QStringLiteral("時刻");
    case LoggerTimeForm::ElapsedSeconds:
        return QStringLiteral("経過秒");
    case LoggerTimeForm::ElapsedMinutes:
        return QStringLiteral("経過分");
    }
    return {};
}

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

QLineEdit *numberBox(const QString &name, const QString &text)
{
    auto *e = new QLineEdit(text);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(72);
    return e;
}

} // namespace

LoggerImportDialog::LoggerImportDialog(Dialogs &dialogs, int testKind, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_testKind(testKind)
{
    setObjectName(QStringLiteral("FrmLogger"));
    setWindowTitle(QStringLiteral("ロガーデータ取込"));
    build();
    showError(QString());
}

LoggerImportDialog::~LoggerImportDialog() = default;

QStringList LoggerImportDialog::fileFilters()
{
    return {QStringLiteral("ロガーデータ (*.csv *.txt *.dat)"), QStringLiteral("すべてのファイル (*.*)")};
}

void LoggerImportDialog::build()
{
    auto *page = new QVBoxLayout(this);

    // The file and its first lines.
    m_file = new QLineEdit;
    m_file->setObjectName(QStringLiteral("TxtLoggerFile"));
    m_file->setReadOnly(true);
    auto *browse = new QPushButton(QStringLiteral("参照(&R)..."));
    browse->setObjectName(QStringLiteral("CmdLoggerBrowse"));
    browse->setAutoDefault(false);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(buddyLabel(QStringLiteral("ファイル(&F)"), m_file));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    page->addLayout(fileRow);
    m_preview = new QPlainTextEdit;
    m_preview->setObjectName(QStringLiteral("TxtLoggerPreview"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_preview->setFixedHeight(QFontMetrics(m_preview->font()).lineSpacing() * 7 + 12);
    page->addWidget(buddyLabel(QStringLiteral("ファイルの先頭(&P)"), m_preview));
    page->addWidget(m_preview);
    m_layout = new QLabel;
    m_layout->setObjectName(QStringLiteral("LblLoggerLayout"));
    page->addWidget(m_layout);

    // The value column and what it measures.
    auto *values = new QGridLayout;
    m_column = new QComboBox;
    m_column->setObjectName(QStringLiteral("CmbLoggerColumn"));
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("CmbLoggerValue"));
    m_kind->addItems({QStringLiteral("水位 (GL-m)"), QStringLiteral("水位 (ケーシング天端から m)"),
                      QStringLiteral("センサー上の水頭 (m)"), QStringLiteral("センサーの水圧 (kPa)")});
    m_sensorDepth = numberBox(QStringLiteral("TxtLoggerSensorDepth"), QString());
    m_casing = numberBox(QStringLiteral("TxtLoggerCasing"), QStringLiteral("0.00"));
    values->addWidget(buddyLabel(QStringLiteral("値の列(&C)"), m_column), 0, 0);
    values->addWidget(m_column, 0, 1);
    values->addWidget(buddyLabel(QStringLiteral("値の種類(&K)"), m_kind), 0, 2);
    values->addWidget(m_kind, 0, 3);
    const auto metres = [values](const QString &caption, QLineEdit *box, int column) {
        values->addWidget(buddyLabel(caption, box), 1, column);
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(new QLabel(QStringLiteral("ｍ")));
        row->addStretch();
        values->addLayout(row, 1, column + 1);
    };
    metres(QStringLiteral("センサー深度(&D)  GL-"), m_sensorDepth, 0);
    metres(QStringLiteral("ケーシング天端の地上高(&H)"), m_casing, 2);
    values->setColumnStretch(3, 1);
    page->addLayout(values);

    // The plot with the stop, and the stop's time.
    m_plot = new LoggerPlot;
    m_plot->setObjectName(QStringLiteral("LoggerPlot"));
    page->addWidget(
        buddyLabel(QStringLiteral("水位の経過(&G)  (クリック、ドラッグ、← → で停止時刻を移動)"), m_plot));
    page->addWidget(m_plot, 1);
    auto *stopRow = new QHBoxLayout;
    m_stopText = new QLineEdit;
    m_stopText->setObjectName(QStringLiteral("TxtLoggerStop"));
    m_stopText->setMinimumWidth(200);
    m_stopLine = new QLabel;
    m_stopLine->setObjectName(QStringLiteral("LblLoggerStopLine"));
    m_auto = new QPushButton(QStringLiteral("自動検出(&A)"));
    m_auto->setObjectName(QStringLiteral("CmdLoggerAuto"));
    m_auto->setAutoDefault(false);
    stopRow->addWidget(buddyLabel(QStringLiteral("停止時刻 t'=0(&S)"), m_stopText));
    stopRow->addWidget(m_stopText);
    stopRow->addWidget(m_stopLine);
    stopRow->addStretch();
    stopRow->addWidget(m_auto);
    page->addLayout(stopRow);

    // The reading times and the readings.
    auto *lower = new QHBoxLayout;
    auto *times = new QGroupBox(QStringLiteral("読み取り時刻"));
    auto *timesGrid = new QGridLayout(times);
    m_preset = new QRadioButton(QStringLiteral("規定時間(&T)"));
    m_preset->setObjectName(QStringLiteral("OptLoggerPreset"));
    m_preset->setChecked(true);
    m_everyOption = new QRadioButton(QStringLiteral("一定間隔(&I)"));
    m_everyOption->setObjectName(QStringLiteral("OptLoggerEvery"));
    m_every = numberBox(QStringLiteral("TxtLoggerEvery"), QStringLiteral("1.00"));
    m_stable = new QCheckBox(QStringLiteral("t'=0 の水位を試験中安定水位にする(&E)"));
    m_stable->setObjectName(QStringLiteral("ChkLoggerStable"));
    timesGrid->addWidget(m_preset, 0, 0, 1, 3);
    timesGrid->addWidget(m_everyOption, 1, 0);
    timesGrid->addWidget(m_every, 1, 1);
    timesGrid->addWidget(new QLabel(QStringLiteral("分ごと")), 1, 2);
    timesGrid->addWidget(m_stable, 2, 0, 1, 3);
    m_average = numberBox(QStringLiteral("TxtLoggerAverage"), QString());
    timesGrid->addWidget(buddyLabel(QStringLiteral("平均(秒)(&V)"), m_average), 3, 0);
    timesGrid->addWidget(m_average, 3, 1);
    timesGrid->setRowStretch(4, 1);
    lower->addWidget(times);
    m_readings = new QTableWidget(0, 2);
    m_readings->setObjectName(QStringLiteral("TblLoggerReadings"));
    m_readings->setHorizontalHeaderLabels({QStringLiteral("t'(分)"), QStringLiteral("水位(ｍ)")});
    m_readings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_readings->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_readings->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
    m_readings->setMinimumWidth(240);
    m_readings->setFixedHeight(170);
    auto *readingsBox = new QVBoxLayout;
    readingsBox->addWidget(buddyLabel(QStringLiteral("取り込む回復水位(&W)"), m_readings));
    readingsBox->addWidget(m_readings);
    lower->addLayout(readingsBox, 1);
    page->addLayout(lower);

    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("LblLoggerError"));
    m_error->setStyleSheet(QStringLiteral("color: #c01c28;"));
    m_error->setWordWrap(true);
    page->addWidget(m_error);
    auto *buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("CmdLoggerOk"));
    m_ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CmdLoggerCancel"));
    cancel->setAutoDefault(false);
    page->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &LoggerImportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LoggerImportDialog::reject);
    connect(browse, &QPushButton::clicked, this, &LoggerImportDialog::chooseFile);
    connect(m_column, &QComboBox::currentIndexChanged, this, [this] { rebuildSeries(true); });
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { rebuildSeries(true); });
    connect(m_sensorDepth, &QLineEdit::textChanged, this, [this] { rebuildSeries(false); });
    connect(m_casing, &QLineEdit::textChanged, this, [this] { rebuildSeries(false); });
    connect(m_plot, &LoggerPlot::stopMoved, this, [this](size_t i) { setStop(i, true); });
    connect(m_stopText, &QLineEdit::editingFinished, this, &LoggerImportDialog::applyStopText);
    connect(m_auto, &QPushButton::clicked, this, [this] { rebuildSeries(true); });
    connect(m_preset, &QRadioButton::toggled, this, &LoggerImportDialog::updateReadings);
    connect(m_every, &QLineEdit::textChanged, this, [this] {
        if (!m_everyOption->isChecked())
            m_everyOption->setChecked(true);
        else
            updateReadings();
    });
    connect(m_stable, &QCheckBox::toggled, this, &LoggerImportDialog::updateReadings);
    connect(m_average, &QLineEdit::textChanged, this, &LoggerImportDialog::updateReadings);
    // Enter in a box takes its value and stays in the dialog.
    for (QLineEdit *e : {m_sensorDepth, m_casing, m_stopText, m_every, m_average})
        e->installEventFilter(this);
    // Full-width digits typed with the input method on read as the number meant and show so once left.
    for (QLineEdit *e : {m_sensorDepth, m_casing, m_every, m_average})
        connect(e, &QLineEdit::editingFinished, e, [e] { LeaveNumberBox(e, std::nullopt); });
    resize(720, 760);
}

bool LoggerImportDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_stopText)
                applyStopText();
            else if (auto *box = qobject_cast<QLineEdit *>(watched))
                LeaveNumberBox(box, std::nullopt);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoggerImportDialog::chooseFile()
{
    const QString folder = m_file->text().isEmpty() ? QString() : QFileInfo(m_file->text()).absolutePath();
    if (const auto path =
            m_dialogs.openFileName(this, QStringLiteral("ロガーデータ取込"), folder, fileFilters()))
        openFile(*path);
}

bool LoggerImportDialog::openFile(const QString &path)
{
    m_file->setText(path);
    const LoggerReadResult read = ReadLoggerFile(path, m_data);
    m_preview->setPlainText(m_data.firstLines.mid(0, LoggerPreviewLines).join(QLatin1Char('\n')));
    m_readError = read.ok ? QString() : read.error;
    {
        const QSignalBlocker block(m_column);
        m_column->clear();
        for (const LoggerColumn &c : m_data.valueColumns)
            m_column->addItem(c.name);
    }
    if (read.ok) {
        m_layout->setText(
            QStringLiteral(
                "区切り: %1　文字コード: %2　見出し行: %3　データ: %4 行目から %5 点　時刻: %6 (%7)")
                .arg(delimiterName(m_data.delimiter), m_data.encoding,
                     m_data.headerLine > 0 ? QStringLiteral("%1 行目").arg(m_data.headerLine)
                                           : QStringLiteral("なし"))
                .arg(m_data.firstDataLine)
                .arg(m_data.sampleCount())
                .arg(timeFormName(m_data.timeForm), m_data.timeName));
    } else {
        m_layout->clear();
    }
    rebuildSeries(true);
    return read.ok;
}

LoggerConversion LoggerImportDialog::conversion() const
{
    LoggerConversion c;
    switch (m_kind->currentIndex()) {
    case LevelCasing:
        c.casing = NumberOfBox(m_casing->text());
        break;
    case Head:
        c.kind = LoggerValueKind::Head;
        break;
    case Pressure:
        c.kind = LoggerValueKind::Pressure;
        break;
    default:
        break;
    }
    c.sensorDepth = NumberOfBox(m_sensorDepth->text());
    return c;
}

void LoggerImportDialog::rebuildSeries(bool detect)
{
    const int kind = m_kind->currentIndex();
    m_sensorDepth->setEnabled(kind == Head || kind == Pressure);
    m_casing->setEnabled(kind == LevelCasing);
    const bool readable = m_readError.isEmpty() && m_column->currentIndex() >= 0;
    m_series = readable ? MakeDepthSeries(m_data, static_cast<size_t>(m_column->currentIndex()), conversion())
                        : DepthSeries();
    m_plot->setSeries(&m_series);
    for (QWidget *w : std::initializer_list<QWidget *>{m_column, m_kind, m_plot, m_stopText, m_auto})
        w->setEnabled(readable);
    if (m_series.size() == 0) {
        m_stopError = readable ? QStringLiteral("選んだ列に値がありません。") : QString();
        m_stop = 0;
        updateReadings();
        return;
    }
    if (detect) {
        const StopResult found = DetectStop(m_series, m_testKind);
        if (found.ok) {
            setStop(found.index, false);
        } else {
            // The deepest (highest) point for the user to start from.
            const auto extreme = m_testKind == 1
                                     ? std::min_element(m_series.depth.begin(), m_series.depth.end())
                                     : std::max_element(m_series.depth.begin(), m_series.depth.end());
            setStop(static_cast<size_t>(extreme - m_series.depth.begin()), false);
            m_stopError = found.error;
            updateReadings();
        }
    } else {
        setStop(std::min(m_stop, m_series.size() - 1), true);
    }
}

void LoggerImportDialog::setStop(size_t index, bool check)
{
    m_stop = index;
    m_plot->setStop(index);
    const size_t sample = m_series.sample[index];
    m_stopText->setText(m_data.timeText(sample));
    m_stopLine->setText(QStringLiteral("(%1 行目)").arg(m_data.lines[sample]));
    m_stopError.clear();
    if (check) {
        const StopResult r = StopAtSeconds(m_series, m_series.seconds[index], m_testKind);
        if (!r.ok) m_stopError = r.error;
    }
    updateReadings();
}

void LoggerImportDialog::applyStopText()
{
    if (m_series.size() == 0) return;
    const auto seconds = LoggerSecondsOf(m_data, m_stopText->text());
    if (!seconds) {
        m_stopError = QStringLiteral("停止時刻を読めません: %1").arg(m_stopText->text());
        updateReadings();
        return;
    }
    const StopResult r = StopAtSeconds(m_series, *seconds, m_testKind);
    if (!r.ok) {
        m_stopError = r.error;
        updateReadings();
        return;
    }
    if (r.index != m_stop || m_stopText->text() != m_data.timeText(m_series.sample[r.index]))
        setStop(r.index, false);
}

void LoggerImportDialog::updateReadings()
{
    m_import = RecoveryImport();
    QString error = m_readError.isEmpty() ? m_stopError : m_readError;
    const int kind = m_kind->currentIndex();
    if (error.isEmpty() && (kind == Head || kind == Pressure) &&
        !BeginsWithNumber(HalfWidthNumberText(m_sensorDepth->text())))
        error = QStringLiteral("センサー深度を入力してください。");
    ReadingTimes times;
    if (m_everyOption->isChecked()) {
        times = {false, NumberOfBox(m_every->text())};
        if (error.isEmpty() && !(NumberOfText(FormatMask(times.everyMinutes, Mask::D2)) > 0))
            error = QStringLiteral("読み取りの間隔を 0.01 分以上にしてください。");
    }
    times.averageSeconds = NumberOfBox(m_average->text()); // empty or 0: no averaging
    if (error.isEmpty() && m_series.size() > 0) {
        m_import = RecoveryReadings(m_series, m_stop, times, m_stable->isChecked());
        if (m_import.rows == 0)
            error = QStringLiteral("停止後、最初の読み取り時刻までのデータがありません。");
    }
    const int rows = m_import.rows + (m_import.stableLevelText.isEmpty() ? 0 : 1);
    m_readings->setRowCount(rows);
    QStringList numbers;
    int at = 0;
    if (!m_import.stableLevelText.isEmpty()) {
        m_readings->setItem(0, 0, new QTableWidgetItem(QStringLiteral("0 (安定水位)")));
        m_readings->setItem(0, 1, new QTableWidgetItem(m_import.stableLevelText));
        numbers << QStringLiteral("-");
        at = 1;
    }
    for (int i = 1; i <= m_import.rows; ++i, ++at) {
        m_readings->setItem(at, 0, new QTableWidgetItem(m_import.timeText[static_cast<size_t>(i)]));
        m_readings->setItem(at, 1, new QTableWidgetItem(m_import.levelText[static_cast<size_t>(i)]));
        numbers << QString::number(i);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 2; ++c)
            m_readings->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_readings->setVerticalHeaderLabels(numbers);
    showError(error);
}

void LoggerImportDialog::showError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    m_ok->setEnabled(text.isEmpty() && m_import.rows > 0);
}

size_t LoggerImportDialog::stopSample() const
{
    return m_series.size() > 0 ? m_series.sample[m_stop] : 0;
}

QString LoggerImportDialog::error() const
{
    return m_error->text();
}

void LoggerImportDialog::accept()
{
    if (!m_ok->isEnabled()) return;
    QDialog::accept();
}

std::optional<RecoveryImport> RunLoggerImport(Dialogs &dialogs, int testKind, const QString &folder,
                                              QWidget *parent)
{
    const std::optional<QString> path = dialogs.openFileName(parent, QStringLiteral("ロガーデータ取込"), folder,
                                                             LoggerImportDialog::fileFilters());
    if (!path) return std::nullopt;
    LoggerImportDialog dialog(dialogs, testKind, parent);
    dialog.openFile(*path);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.readings();
}

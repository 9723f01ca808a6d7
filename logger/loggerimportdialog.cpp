// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/loggerimportdialog.h"

#include "core/loggerstop.h"
#include "core/numbers.h"
#include "logger/loggerplot.h"
#include "ui/common/dialogs.h"
#include "ui/common/numberbox.h"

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
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Kind { LevelGround, LevelCasing, Head, Pressure };
enum Atmosphere { NoAtmosphere, BarometerFile, ConstantAtmosphere };

// The units the unit box offers after its first entry, the file's own unit.
constexpr LoggerUnit UnitChoices[] = {
    LoggerUnit::Metre,
    LoggerUnit::Centimetre,
    LoggerUnit::Millimetre,
    LoggerUnit::Foot,
    LoggerUnit::Inch,
    LoggerUnit::Kilopascal,
    LoggerUnit::Pascal,
    LoggerUnit::Hectopascal,
    LoggerUnit::Bar,
    LoggerUnit::Millibar,
    LoggerUnit::Psi,
    LoggerUnit::MetreOfWater,
    LoggerUnit::CentimetreOfWater,
    LoggerUnit::InchOfWater,
};

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

QLineEdit *numberBox(const QString &name, const QString &text, int width = 64)
{
    auto *e = new QLineEdit(text);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(width);
    return e;
}

QComboBox *comboBox(const QString &name, const QStringList &items = {})
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

QPushButton *button(const QString &text, const QString &name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

Kind kindBoxOf(LoggerValueKind kind)
{
    switch (kind) {
    case LoggerValueKind::Head:
        return Head;
    case LoggerValueKind::Pressure:
        return Pressure;
    case LoggerValueKind::Level:
        break;
    }
    return LevelGround;
}

QString kindName(LoggerValueKind kind)
{
    switch (kind) {
    case LoggerValueKind::Level:
        return QStringLiteral("水位");
    case LoggerValueKind::Head:
        return QStringLiteral("センサー上の水頭");
    case LoggerValueKind::Pressure:
        return QStringLiteral("センサーの水圧");
    }
    return {};
}

} // namespace

LoggerImportDialog::LoggerImportDialog(Dialogs &dialogs, const TestRecord &test, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_test(test)
{
    setObjectName(QStringLiteral("FrmLogger"));
    setWindowTitle(QStringLiteral("ロガーデータ取込"));
    build();
    showError(QString());
}

LoggerImportDialog::~LoggerImportDialog() = default;

QStringList LoggerImportDialog::fileFilters()
{
    return {QStringLiteral("ロガーデータ (*.csv *.txt *.dat *.xle *.mon *.MON)"),
            QStringLiteral("すべてのファイル (*.*)")};
}

QWidget *LoggerImportDialog::buildChoices()
{
    // The value column, what it measures, its unit, the sensor and the atmosphere.
    auto *choices = new QWidget;
    auto *grid = new QGridLayout(choices);
    grid->setContentsMargins(0, 0, 0, 0);
    m_column = comboBox(QStringLiteral("CmbLoggerColumn"));
    m_column->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_column->setMinimumContentsLength(16);
    m_kind = comboBox(QStringLiteral("CmbLoggerValue"),
                      {QStringLiteral("水位 (GL-m)"), QStringLiteral("水位 (ケーシング天端から)"),
                       QStringLiteral("センサー上の水頭"), QStringLiteral("センサーの水圧")});
    m_unit = comboBox(QStringLiteral("CmbLoggerUnit"), {QString()});
    for (LoggerUnit u : UnitChoices)
        m_unit->addItem(UnitName(u));
    m_sensorDepth = numberBox(QStringLiteral("TxtLoggerSensorDepth"), QString());
    m_casing = numberBox(QStringLiteral("TxtLoggerCasing"), QStringLiteral("0.00"));
    m_atmosphere = comboBox(
        QStringLiteral("CmbLoggerAtmosphere"),
        {QStringLiteral("引かない"), QStringLiteral("気圧計のファイル"), QStringLiteral("一定の大気圧")});
    m_baroFile = new QLineEdit;
    m_baroFile->setObjectName(QStringLiteral("TxtLoggerBaro"));
    m_baroFile->setReadOnly(true);
    m_baroBrowse = button(QStringLiteral("参照(&B)..."), QStringLiteral("CmdLoggerBaro"));
    m_atmosphereKpa = numberBox(QStringLiteral("TxtLoggerAtmosphere"), QStringLiteral("101.3"));
    grid->addWidget(buddyLabel(QStringLiteral("値の列(&C)"), m_column), 0, 0);
    grid->addWidget(m_column, 0, 1, 1, 3);
    grid->addWidget(buddyLabel(QStringLiteral("値の種類(&K)"), m_kind), 1, 0);
    grid->addWidget(m_kind, 1, 1);
    grid->addWidget(buddyLabel(QStringLiteral("単位(&U)"), m_unit), 1, 2);
    grid->addWidget(m_unit, 1, 3);
    const auto metres = [grid](const QString &caption, QLineEdit *box, int column) {
        grid->addWidget(buddyLabel(caption, box), 2, column);
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(new QLabel(QStringLiteral("ｍ")));
        row->addStretch();
        grid->addLayout(row, 2, column + 1);
    };
    metres(QStringLiteral("センサー深度(&D)  GL-"), m_sensorDepth, 0);
    metres(QStringLiteral("ケーシング天端の地上高(&H)"), m_casing, 2);
    grid->addWidget(buddyLabel(QStringLiteral("大気圧(&M)"), m_atmosphere), 3, 0);
    auto *air = new QHBoxLayout;
    air->addWidget(m_atmosphere);
    air->addWidget(m_baroFile, 1);
    air->addWidget(m_baroBrowse);
    air->addWidget(m_atmosphereKpa);
    m_kpaLabel = new QLabel(QStringLiteral("kPa"));
    air->addWidget(m_kpaLabel);
    grid->addLayout(air, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return choices;
}

QWidget *LoggerImportDialog::buildTimes()
{
    // The reading times, how a level is read, and the readings.
    auto *side = new QWidget;
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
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
    m_average = numberBox(QStringLiteral("TxtLoggerAverage"), QString());
    m_average->setPlaceholderText(QStringLiteral("自動"));
    m_average->setToolTip(
        QStringLiteral("空欄 (自動): t' の 1/2 倍から 2 倍までのデータに log t' に対する放物線を当てはめた"
                       " t' での値\n0: 前後 2 点の間の直線\n秒数: 前後その半分の秒数のデータの平均"));
    timesGrid->addWidget(m_preset, 0, 0, 1, 3);
    timesGrid->addWidget(m_everyOption, 1, 0);
    timesGrid->addWidget(m_every, 1, 1);
    timesGrid->addWidget(new QLabel(QStringLiteral("分ごと")), 1, 2);
    timesGrid->addWidget(m_stable, 2, 0, 1, 3);
    timesGrid->addWidget(buddyLabel(QStringLiteral("平均(秒)(&V)"), m_average), 3, 0);
    timesGrid->addWidget(m_average, 3, 1);
    timesGrid->addWidget(new QLabel(QStringLiteral("空欄は自動")), 3, 2);
    column->addWidget(times);
    m_readings = new QTableWidget(0, 2);
    m_readings->setObjectName(QStringLiteral("TblLoggerReadings"));
    m_readings->setHorizontalHeaderLabels({QStringLiteral("t'(分)"), QStringLiteral("水位(ｍ)")});
    m_readings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_readings->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_readings->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
    m_readings->setMinimumHeight(120);
    column->addWidget(buddyLabel(QStringLiteral("取り込む回復水位(&W)"), m_readings));
    column->addWidget(m_readings, 1);
    side->setFixedWidth(300);
    return side;
}

void LoggerImportDialog::build()
{
    auto *page = new QVBoxLayout(this);

    // The file.
    m_file = new QLineEdit;
    m_file->setObjectName(QStringLiteral("TxtLoggerFile"));
    m_file->setReadOnly(true);
    auto *browse = button(QStringLiteral("参照(&R)..."), QStringLiteral("CmdLoggerBrowse"));
    connect(browse, &QPushButton::clicked, this, &LoggerImportDialog::chooseFile);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(buddyLabel(QStringLiteral("ファイル(&F)"), m_file));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    page->addLayout(fileRow);

    // Beside each other: the file's first lines, the choices, the plot and the stop on the left; the
    // reading times and the readings on the right.
    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_preview = new QPlainTextEdit;
    m_preview->setObjectName(QStringLiteral("TxtLoggerPreview"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_preview->setFixedHeight(QFontMetrics(m_preview->font()).lineSpacing() * 4 + 12);
    left->addWidget(buddyLabel(QStringLiteral("ファイルの先頭(&P)"), m_preview));
    left->addWidget(m_preview);
    m_layout = new QLabel;
    m_layout->setObjectName(QStringLiteral("LblLoggerLayout"));
    m_layout->setWordWrap(true);
    left->addWidget(m_layout);
    left->addWidget(buildChoices());

    // The plot with the stop, and the stop's time.
    m_plot = new LoggerPlot;
    m_plot->setObjectName(QStringLiteral("LoggerPlot"));
    m_plot->setMinimumHeight(140);
    left->addWidget(
        buddyLabel(QStringLiteral("水位の経過(&G)  (クリック、ドラッグ、← → で停止時刻を移動)"), m_plot));
    left->addWidget(m_plot, 1);
    auto *stopRow = new QHBoxLayout;
    m_stopText = new QLineEdit;
    m_stopText->setObjectName(QStringLiteral("TxtLoggerStop"));
    m_stopText->setMinimumWidth(200);
    m_stopLine = new QLabel;
    m_stopLine->setObjectName(QStringLiteral("LblLoggerStopLine"));
    m_auto = button(QStringLiteral("自動検出(&A)"), QStringLiteral("CmdLoggerAuto"));
    stopRow->addWidget(buddyLabel(QStringLiteral("停止時刻 t'=0(&S)"), m_stopText));
    stopRow->addWidget(m_stopText);
    stopRow->addWidget(m_stopLine);
    stopRow->addStretch();
    stopRow->addWidget(m_auto);
    left->addLayout(stopRow);
    middle->addLayout(left, 1);
    middle->addWidget(buildTimes());
    page->addLayout(middle, 1);

    // What the import does besides the readings, what stops it, and the buttons.
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("LblLoggerSummary"));
    m_summary->setWordWrap(true);
    page->addWidget(m_summary);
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
    connectBoxes();

    // A laptop's screen holds the whole dialog, its buttons included.
    QSize size(960, 640);
    if (const QScreen *s = screen()) size = size.boundedTo(s->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

void LoggerImportDialog::connectBoxes()
{
    connect(m_column, &QComboBox::currentIndexChanged, this, &LoggerImportDialog::columnChosen);
    for (QComboBox *c : {m_kind, m_unit, m_atmosphere})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { rebuildSeries(true); });
    for (QLineEdit *e : {m_sensorDepth, m_casing, m_atmosphereKpa})
        connect(e, &QLineEdit::textChanged, this, [this] { rebuildSeries(false); });
    connect(m_baroBrowse, &QPushButton::clicked, this, &LoggerImportDialog::chooseBarometer);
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
    for (QLineEdit *e : {m_sensorDepth, m_casing, m_stopText, m_every, m_average, m_atmosphereKpa})
        e->installEventFilter(this);
    // Full-width digits typed with the input method on read as the number meant and show so once left.
    for (QLineEdit *e : {m_sensorDepth, m_casing, m_every, m_average, m_atmosphereKpa})
        connect(e, &QLineEdit::editingFinished, e, [e] { LeaveNumberBox(e, std::nullopt); });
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

void LoggerImportDialog::chooseBarometer()
{
    const QString folder = !m_baroFile->text().isEmpty() ? QFileInfo(m_baroFile->text()).absolutePath()
                           : !m_file->text().isEmpty()   ? QFileInfo(m_file->text()).absolutePath()
                                                         : QString();
    const auto path = m_dialogs.openFileName(this, QStringLiteral("気圧計のファイル"), folder, fileFilters());
    if (!path) return;
    m_baroFile->setText(*path);
    const LoggerReadResult read = ReadLoggerFile(*path, m_baro);
    m_baroError = read.ok ? QString() : QStringLiteral("気圧計のファイル: ") + read.error;
    if (m_atmosphere->currentIndex() != BarometerFile)
        m_atmosphere->setCurrentIndex(BarometerFile); // rebuilds
    else
        rebuildSeries(true);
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
        m_column->setCurrentIndex(static_cast<int>(DefaultLoggerColumn(m_data).value_or(0)));
    }
    m_layout->setText(read.ok ? LoggerLayoutText(m_data) : QString());
    columnChosen();
    return read.ok;
}

void LoggerImportDialog::columnChosen()
{
    // The file's unit of the column and what it measures become the boxes' choices.
    const int c = m_column->currentIndex();
    const bool known = m_readError.isEmpty() && c >= 0 && static_cast<size_t>(c) < m_data.valueColumns.size();
    {
        const QSignalBlocker kind(m_kind), unit(m_unit);
        if (known) {
            const LoggerColumn &column = m_data.valueColumns[static_cast<size_t>(c)];
            m_unit->setItemText(0,
                                column.unit == LoggerUnit::Unknown
                                    ? QStringLiteral("ファイルに記載なし")
                                    : QStringLiteral("%1 (%2)").arg(UnitName(column.unit), column.unitFrom));
            m_unit->setCurrentIndex(0);
            m_kind->setCurrentIndex(kindBoxOf(InferredValueKind(column, column.unit)));
            m_column->setToolTip(LoggerColumnText(column));
        } else {
            m_unit->setItemText(0, QString());
        }
    }
    rebuildSeries(true);
}

LoggerChoice LoggerImportDialog::choice() const
{
    LoggerChoice c;
    if (m_column->currentIndex() >= 0) c.column = static_cast<size_t>(m_column->currentIndex());
    switch (m_kind->currentIndex()) {
    case LevelCasing:
        c.casing = NumberOfBox(m_casing->text());
        [[fallthrough]];
    case LevelGround:
        c.kind = LoggerValueKind::Level;
        break;
    case Head:
        c.kind = LoggerValueKind::Head;
        break;
    default:
        c.kind = LoggerValueKind::Pressure;
        break;
    }
    if (m_unit->currentIndex() > 0) c.unit = UnitChoices[m_unit->currentIndex() - 1];
    if (BeginsWithNumber(HalfWidthNumberText(m_sensorDepth->text())))
        c.sensorDepth = NumberOfBox(m_sensorDepth->text());
    switch (m_atmosphere->currentIndex()) {
    case BarometerFile:
        c.atmosphere = {LoggerAtmosphere::Source::Barometer, 0,
                        m_baroFile->text().isEmpty() || !m_baroError.isEmpty() ? nullptr : &m_baro};
        break;
    case ConstantAtmosphere:
        c.atmosphere = {LoggerAtmosphere::Source::Constant, NumberOfBox(m_atmosphereKpa->text()), nullptr};
        break;
    default:
        break;
    }
    return c;
}

void LoggerImportDialog::rebuildSeries(bool detect)
{
    const int kind = m_kind->currentIndex();
    const bool underSensor = kind == Head || kind == Pressure;
    m_sensorDepth->setEnabled(underSensor);
    m_casing->setEnabled(kind == LevelCasing);
    m_atmosphere->setEnabled(underSensor);
    m_baroFile->setVisible(m_atmosphere->currentIndex() == BarometerFile);
    m_baroBrowse->setVisible(m_atmosphere->currentIndex() == BarometerFile);
    m_atmosphereKpa->setVisible(m_atmosphere->currentIndex() == ConstantAtmosphere);
    m_kpaLabel->setVisible(m_atmosphere->currentIndex() == ConstantAtmosphere);
    m_baroBrowse->setEnabled(underSensor);
    m_atmosphereKpa->setEnabled(underSensor);
    const bool readable = m_readError.isEmpty() && m_column->currentIndex() >= 0;
    for (QWidget *w : std::initializer_list<QWidget *>{m_column, m_kind, m_unit, m_plot, m_stopText, m_auto})
        w->setEnabled(readable);
    m_prepared = PreparedSeries();
    m_stopError.clear();
    if (readable) {
        if (underSensor && !BeginsWithNumber(HalfWidthNumberText(m_sensorDepth->text()))) {
            m_stopError = QStringLiteral("センサー深度を入力してください。");
        } else if (underSensor && m_atmosphere->currentIndex() == BarometerFile && !m_baroError.isEmpty()) {
            m_stopError = m_baroError;
        } else if (underSensor && m_atmosphere->currentIndex() == BarometerFile &&
                   m_baroFile->text().isEmpty()) {
            m_stopError = QStringLiteral("気圧計のファイルを選んでください。");
        } else {
            m_prepared = PrepareLoggerSeries(m_data, choice());
            if (!m_prepared.ok) m_stopError = m_prepared.message(false);
        }
    }
    const DepthSeries &series = m_prepared.series;
    // A series that had no stop yet (the boxes did not make one) gets its stop found.
    detect = detect || !m_stopShown;
    m_plot->setSeries(&series);
    m_stopShown = series.size() > 0;
    if (series.size() == 0) {
        m_stop = 0;
        m_stopText->clear();
        m_stopLine->clear();
        updateReadings();
        return;
    }
    if (detect) {
        const StopResult found = DetectStop(series, m_test.isInjection(), m_test.InitialLevel);
        if (found.ok) {
            setStop(found.index, false);
        } else {
            // The deepest (highest) point for the user to start from.
            const auto extreme = m_test.isInjection()
                                     ? std::min_element(series.depth.begin(), series.depth.end())
                                     : std::max_element(series.depth.begin(), series.depth.end());
            setStop(static_cast<size_t>(extreme - series.depth.begin()), false);
            m_stopError = found.message(false);
            updateReadings();
        }
    } else {
        setStop(std::min(m_stop, series.size() - 1), true);
    }
}

void LoggerImportDialog::setStop(size_t index, bool check)
{
    const DepthSeries &series = m_prepared.series;
    m_stop = index;
    m_plot->setStop(index);
    const size_t sample = series.sample[index];
    m_stopText->setText(m_data.timeText(sample));
    m_stopLine->setText(QStringLiteral("(%1 行目)").arg(m_data.lines[sample]));
    m_stopError.clear();
    if (check) {
        const StopResult r =
            StopAtSeconds(series, series.seconds[index], m_test.isInjection(), m_test.InitialLevel);
        if (!r.ok) m_stopError = r.message(false);
    }
    updateReadings();
}

void LoggerImportDialog::applyStopText()
{
    const DepthSeries &series = m_prepared.series;
    if (series.size() == 0) return;
    const auto seconds = LoggerSecondsOf(m_data, m_stopText->text());
    if (!seconds) {
        m_stopError = QStringLiteral("停止時刻を読めません: %1").arg(m_stopText->text());
        updateReadings();
        return;
    }
    const StopResult r = StopAtSeconds(series, *seconds, m_test.isInjection(), m_test.InitialLevel);
    if (!r.ok) {
        m_stopError = r.message(false);
        updateReadings();
        return;
    }
    if (r.index != m_stop || m_stopText->text() != m_data.timeText(series.sample[r.index]))
        setStop(r.index, false);
}

void LoggerImportDialog::updateReadings()
{
    m_import = RecoveryImport();
    QString error = m_readError.isEmpty() ? m_stopError : m_readError;
    ReadingTimes times;
    if (m_everyOption->isChecked()) {
        times.preset = false;
        times.everyMinutes = NumberOfBox(m_every->text());
        if (error.isEmpty() && !(NumberOfText(FormatMask(times.everyMinutes, Mask::D2)) > 0))
            error = QStringLiteral("読み取りの間隔を 0.01 分以上にしてください。");
    }
    // An empty box reads each level from the parabola around it, 0 between the two points around it.
    const QString average = HalfWidthNumberText(m_average->text()).trimmed();
    if (!average.isEmpty()) {
        times.meanSeconds = NumberOfBox(average);
        times.level = times.meanSeconds > 0 ? ReadingLevel::Mean : ReadingLevel::Interpolated;
    }
    const DepthSeries &series = m_prepared.series;
    if (error.isEmpty() && series.size() > 0) {
        m_import = RecoveryReadings(series, m_stop, times, m_stable->isChecked());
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

    // What the readings come from, and what the import does besides them.
    QStringList summary;
    if (m_prepared.ok) {
        const LoggerConversion &c = m_prepared.conversion;
        QString from =
            QStringLiteral("値: %1 (%2、%3)").arg(kindName(c.kind), UnitName(c.unit), m_prepared.unitFrom);
        if (c.kind != LoggerValueKind::Level && c.atmosphere.source != LoggerAtmosphere::Source::None)
            from += c.atmosphere.source == LoggerAtmosphere::Source::Barometer
                        ? QStringLiteral(" から気圧計の大気圧を引いた水頭")
                        : QStringLiteral(" から大気圧 %1 kPa を引いた水頭").arg(c.atmosphere.kpa);
        summary << from;
        if (m_import.rows > 0)
            summary << LoggerImportSummary(m_data, m_prepared, m_import,
                                           MarksClearedByImport(m_test, m_import));
    }
    m_summary->setText(summary.join(QLatin1Char('\n')));
    m_summary->setVisible(!summary.isEmpty());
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
    return m_prepared.series.size() > 0 ? m_prepared.series.sample[m_stop] : 0;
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

std::optional<RecoveryImport> RunLoggerImport(Dialogs &dialogs, const TestRecord &test, const QString &folder,
                                              QWidget *parent)
{
    const std::optional<QString> path = dialogs.openFileName(parent, QStringLiteral("ロガーデータ取込"),
                                                             folder, LoggerImportDialog::fileFilters());
    if (!path) return std::nullopt;
    LoggerImportDialog dialog(dialogs, test, parent);
    dialog.openFile(*path);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.readings();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The logger import dialog: shows a logger file's first lines and the layout found, lets the user choose
// the value column, what it measures, its unit and the atmosphere to take off a pressure that includes
// it, plots the depth to water with the moment the pump stopped (found by itself, movable by mouse, keys
// or its time), and shows the recovery readings it will fill in with what the import does beside them
// (ignore marks cleared, values skipped). It changes nothing itself: on OK its result is what the main
// window fills in. It fits a 1366 × 768 screen.
#pragma once

#include "core/loggerfile.h"
#include "core/loggerimport.h"
#include "core/testrecord.h"

#include <QDialog>
#include <optional>

class Dialogs;
class LoggerPlot;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

class LoggerImportDialog : public QDialog
{
    Q_OBJECT

public:
    // The test the readings go into: its kind (pumping: the stop at the deepest level, injection: at the
    // highest), its level before pumping and its interval for the checks, its ignore marks for the
    // summary. The record is kept by the caller while the dialog is open.
    LoggerImportDialog(Dialogs &dialogs, const TestRecord &test, QWidget *parent = nullptr);
    ~LoggerImportDialog() override;

    // Reads the file and shows it; false, with the reason shown, when it cannot be read.
    bool openFile(const QString &path);
    // The readings to fill in, as last shown.
    const RecoveryImport &readings() const { return m_import; }
    // The stop's point in the logger's samples, and the error shown (empty when none).
    size_t stopSample() const;
    QString error() const;

    void accept() override;

    // The filter entries of the logger file dialog.
    static QStringList fileFilters();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *buildChoices();
    QWidget *buildTimes();
    void connectBoxes();
    void chooseFile();
    void chooseBarometer();
    void columnChosen();
    void rebuildSeries(bool detect);
    void setStop(size_t index, bool check);
    void applyStopText();
    void updateReadings();
    void showError(const QString &text);
    LoggerChoice choice() const;

    Dialogs &m_dialogs;
    const TestRecord &m_test;
    LoggerData m_data, m_baro;
    PreparedSeries m_prepared;
    RecoveryImport m_import;
    size_t m_stop = 0;
    bool m_stopShown = false; // the series shown has a stop
    QString m_stopError, m_readError, m_baroError;

    QLineEdit *m_file = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QLabel *m_layout = nullptr;
    QComboBox *m_column = nullptr, *m_kind = nullptr, *m_unit = nullptr, *m_atmosphere = nullptr;
    QLineEdit *m_sensorDepth = nullptr, *m_casing = nullptr, *m_stopText = nullptr, *m_every = nullptr;
    QLineEdit *m_average = nullptr, *m_baroFile = nullptr, *m_atmosphereKpa = nullptr;
    QPushButton *m_baroBrowse = nullptr;
    QLabel *m_stopLine = nullptr, *m_error = nullptr, *m_summary = nullptr, *m_kpaLabel = nullptr;
    LoggerPlot *m_plot = nullptr;
    QRadioButton *m_preset = nullptr, *m_everyOption = nullptr;
    QCheckBox *m_stable = nullptr;
    QTableWidget *m_readings = nullptr;
    QPushButton *m_ok = nullptr, *m_auto = nullptr;
};

// The logger import, modal: the logger file chosen (the file dialog starts in folder, else in the folder
// used last), then the dialog over it. The readings to fill in on OK; nothing when either is cancelled.
std::optional<RecoveryImport> RunLoggerImport(Dialogs &dialogs, const TestRecord &test, const QString &folder,
                                              QWidget *parent);

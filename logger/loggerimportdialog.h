// SPDX-License-Identifier: GPL-3.0-or-later
// The logger import dialog: shows a logger file's first lines, lets the user choose the value column
// and what it measures, plots the depth to water with the moment the pump stopped (found by itself,
// movable by mouse, keys or its time), and shows the recovery readings it will fill in. It changes
// nothing itself: on OK its result is what the main window fills in.
#pragma once

#include "loggerfile.h"
#include "loggerimport.h"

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

class LoggerImportDialog : public QDialog
{
    Q_OBJECT

public:
    // testKind: 0 pumping (the stop at the deepest level), 1 injection (at the highest).
    LoggerImportDialog(Dialogs &dialogs, int testKind, QWidget *parent = nullptr);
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
    void chooseFile();
    void rebuildSeries(bool detect);
    void setStop(size_t index, bool check);
    void applyStopText();
    void updateReadings();
    void showError(const QString &text);
    LoggerConversion conversion() const;

    Dialogs &m_dialogs;
    int m_testKind;
    LoggerData m_data;
    DepthSeries m_series;
    RecoveryImport m_import;
    size_t m_stop = 0;
    QString m_stopError, m_readError;

    QLineEdit *m_file = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QLabel *m_layout = nullptr;
    QComboBox *m_column = nullptr, *m_kind = nullptr;
    QLineEdit *m_sensorDepth = nullptr, *m_casing = nullptr, *m_stopText = nullptr, *m_every = nullptr;
    QLineEdit *m_average = nullptr;
    QLabel *m_stopLine = nullptr, *m_error = nullptr;
    LoggerPlot *m_plot = nullptr;
    QRadioButton *m_preset = nullptr, *m_everyOption = nullptr;
    QCheckBox *m_stable = nullptr;
    QTableWidget *m_readings = nullptr;
    QPushButton *m_ok = nullptr, *m_auto = nullptr;
};

// The logger import, modal: the logger file chosen (the file dialog starts in folder, else in the folder
// used last), then the dialog over it. The readings to fill in on OK; nothing when either is cancelled.
std::optional<RecoveryImport> RunLoggerImport(Dialogs &dialogs, int testKind, const QString &folder,
                                              QWidget *parent);

// The window of ZqHis2Db: converts one history data file, or every history
// data file of a folder into one CSV file.
#ifndef HIS2DBDIALOG_H
#define HIS2DBDIALOG_H

#include <QDialog>
#include <QMessageBox>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

struct history_file_header;
struct save_file;

// What the window asks of the user. Each member may be replaced (tests
// answer without modal dialogs); the defaults show the real dialogs.
struct His2DbServices {
    std::function<void(QWidget *parent, QMessageBox::Icon icon, const QString &text)> message;
    // OK (true) or Cancel (false).
    std::function<bool(QWidget *parent, const QString &text)> confirm;
    // An existing folder, or an empty text when the user cancels.
    std::function<QString(QWidget *parent)> chooseFolder;
    // An existing history file, or an empty text when the user cancels.
    std::function<QString(QWidget *parent)> chooseFile;

    static His2DbServices interactive();
};

class His2DbDialog : public QDialog
{
    Q_OBJECT
public:
    explicit His2DbDialog(QWidget *parent = nullptr, His2DbServices services = His2DbServices::interactive());
    ~His2DbDialog() override;

    bool isConverting() const { return m_converting; }

    // The CSV path of a single conversion: the file name's ".dat" texts
    // become ".csv"; a name without one gets ".csv" appended.
    static QString csvPathForFile(const QString &datPath);

public slots:
    void convertFolder();
    void convertFile();
    void chooseFolder();
    void chooseFile();
    void showAbout();
    void reject() override;

private:
    bool openCsv(const QString &csvPath, save_file *out);
    // Converts the records of one file into out; false when the user asked
    // to quit or writing failed (writeFailed tells which).
    bool convertRecords(const QString &datPath, history_file_header *header, save_file *out, bool *writeFailed);
    bool writeHeadings(history_file_header *header, save_file *out);
    void setBusy(bool busy);
    void finish(save_file *out, bool completed, bool writeFailed);

    His2DbServices m_services;
    QLineEdit *m_folderEdit;
    QPushButton *m_folderButton;
    QLineEdit *m_csvNameEdit;
    QPushButton *m_batchButton;
    QLineEdit *m_fileEdit;
    QPushButton *m_fileButton;
    QPushButton *m_fileConvertButton;
    QLabel *m_convertingLabel;
    QProgressBar *m_progress;
    QPushButton *m_quitButton;
    bool m_converting = false;
    bool m_quitRequested = false;
};

#endif

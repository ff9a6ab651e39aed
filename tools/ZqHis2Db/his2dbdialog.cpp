/*
 * Turns history data files into CSV text behind a small window, either one file into a CSV beside
 * it or the .dat files of a folder into a single CSV. Both ways take the same path: read the
 * header, open the output, mark the window busy, write headings and records, then let finish()
 * commit or cancel the output. The conversion runs on the window's own thread, and its progress
 * callback handles events in between. Two flags therefore govern that time: m_converting keeps a
 * second run out, and m_quitRequested carries a wish to close to the callback. Questions and
 * messages go through the exchangeable functions in His2DbServices.
 */
#include "his2dbdialog.h"

#include "hiscsv.h"
#include "historyfile.h"
#include "savefile.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

// Also shown when no path is entered or the folder has no matching file.
const char kFormatError[] = "History data file does not exist or format error!";
// Covers opening, writing and committing the output alike.
const char kCreateFailed[] = "Create CSV file failed!";
const char kReplace[] = "CSV file already exists,replace it?";
const char kDone[] = "Convert history database OK!";
// Lines of the tool's CSV files end as on the Windows desktop.
const char kEol[] = "\r\n";

// Gives the 8-bit form of a name that the C functions take. The result is a temporary: constData()
// on it is valid until the end of the calling statement, so the pointer must not be stored.
QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Progress of one file's conversion; keeps the window answering.
struct Progress {
    // The bar and the flag belong to the dialog. The flag is held by pointer, so a change made
    // while events are handled is seen at once.
    QProgressBar *bar = nullptr;
    const bool *quitRequested = nullptr;
    // Bytes of record data, without the header.
    int64_t size = 0;
    // No percentage equals -1, so the first step counts as a change even at 0.
    int shown = -1;
    QElapsedTimer sinceEvents;
};

// Called by the converter with the bytes consumed so far. Returning 0 asks it to stop, 1 to go on.
int progressStep(void *context, int64_t consumed)
{
    auto *p = static_cast<Progress *>(context);
    // With 500 of 2000 bytes consumed this gives 500 * 100 / 2000 = 25. Without any record bytes
    // the bar goes straight to full, which also avoids dividing by zero.
    int percent = p->size > 0 ? int(consumed * 100 / p->size) : 100;
    if (percent > 100)
        percent = 100;
    bool changed = percent != p->shown;
    if (changed) {
        p->shown = percent;
        p->bar->setValue(percent);
    }
    // Handle pending events whenever the bar moves, and at least every 20 ms.
    if (changed || p->sinceEvents.elapsed() >= 20) {
        // Slots run inside this call, among them reject(), which may set the quit flag. The flag
        // is read afterwards, so the request takes effect in the same step.
        QCoreApplication::processEvents();
        p->sinceEvents.restart();
    }
    return *p->quitRequested ? 0 : 1;
}

} // namespace

// The functions capture nothing and get their parent window at each call, so the set can be copied
// and used by any dialog. Others can be passed in to run the dialog without real boxes.
His2DbServices His2DbServices::interactive()
{
    His2DbServices s;
    s.message = [](QWidget *parent, QMessageBox::Icon icon, const QString &text) {
        QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
        box.exec();
    };
    // Cancel is the default button, so pressing Enter without reading does not replace a file.
    // Closing the box counts as no.
    s.confirm = [](QWidget *parent, const QString &text) {
        return QMessageBox::question(parent, QApplication::applicationName(), text,
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
            == QMessageBox::Ok;
    };
    s.chooseFolder = [](QWidget *parent) {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("Please select folder"), QString(),
                                                 QFileDialog::ShowDirsOnly);
    };
    // Returns an empty string when nothing was chosen, as chooseFolder does, and the dialog tests
    // for that.
    s.chooseFile = [](QWidget *parent) {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("History Files (*.dat)"));
        dialog.selectFile(QStringLiteral("*.dat"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    return s;
}

His2DbDialog::His2DbDialog(QWidget *parent, His2DbServices services)
    : QDialog(parent), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("Convert Vexa History database to CSV file"));
    setModal(true);

    auto *batchGroup = new QGroupBox(QStringLiteral("Select folder(Batch convert)"), this);
    m_folderEdit = new QLineEdit(batchGroup);
    m_folderEdit->setObjectName(QStringLiteral("folderEdit"));
    m_folderButton = new QPushButton(QStringLiteral("..."), batchGroup);
    m_folderButton->setObjectName(QStringLiteral("folderButton"));
    // Qt makes push buttons in a dialog auto-default, so Enter would press whichever has the
    // focus. It is turned off for the others to leave Enter to the batch button.
    m_folderButton->setAutoDefault(false);
    m_csvNameEdit = new QLineEdit(QStringLiteral("zqhisdata"), batchGroup);
    m_csvNameEdit->setObjectName(QStringLiteral("csvNameEdit"));
    m_batchButton = new QPushButton(QStringLiteral("Convert"), batchGroup);
    m_batchButton->setObjectName(QStringLiteral("batchConvertButton"));
    m_batchButton->setDefault(true);
    auto *batchLayout = new QGridLayout(batchGroup);
    batchLayout->addWidget(new QLabel(QStringLiteral("Folder:"), batchGroup), 0, 0);
    batchLayout->addWidget(m_folderEdit, 0, 1);
    batchLayout->addWidget(m_folderButton, 0, 2);
    batchLayout->addWidget(new QLabel(QStringLiteral("CSV file(no .csv postfix):"), batchGroup), 1, 0);
    batchLayout->addWidget(m_csvNameEdit, 1, 1);
    batchLayout->addWidget(m_batchButton, 1, 2);

    auto *fileGroup = new QGroupBox(QStringLiteral("Select File"), this);
    m_fileEdit = new QLineEdit(fileGroup);
    m_fileEdit->setObjectName(QStringLiteral("fileEdit"));
    m_fileButton = new QPushButton(QStringLiteral("..."), fileGroup);
    m_fileButton->setObjectName(QStringLiteral("fileButton"));
    m_fileButton->setAutoDefault(false);
    m_fileConvertButton = new QPushButton(QStringLiteral("Convert"), fileGroup);
    m_fileConvertButton->setObjectName(QStringLiteral("fileConvertButton"));
    m_fileConvertButton->setAutoDefault(false);
    auto *fileLayout = new QGridLayout(fileGroup);
    fileLayout->addWidget(new QLabel(QStringLiteral("Filename:"), fileGroup), 0, 0);
    fileLayout->addWidget(m_fileEdit, 0, 1);
    fileLayout->addWidget(m_fileButton, 0, 2);
    fileLayout->addWidget(m_fileConvertButton, 1, 2);

    m_convertingLabel = new QLabel(QStringLiteral("Converting..."), this);
    m_convertingLabel->setObjectName(QStringLiteral("convertingLabel"));
    m_convertingLabel->hide();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    // progressStep() delivers whole percentages, so the range has to stay 0 to 100.
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_quitButton = new QPushButton(QStringLiteral("Quit"), this);
    m_quitButton->setObjectName(QStringLiteral("quitButton"));
    m_quitButton->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_convertingLabel);
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(m_quitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(batchGroup);
    layout->addWidget(fileGroup);
    layout->addLayout(bottom);

    // The desktop tool kept its About entry in the system menu; here it is
    // the window's context menu.
    auto *about = new QAction(QStringLiteral("&About ZqHis2Db..."), this);
    about->setObjectName(QStringLiteral("aboutAction"));
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(about, &QAction::triggered, this, &His2DbDialog::showAbout);
    connect(m_folderButton, &QPushButton::clicked, this, &His2DbDialog::chooseFolder);
    connect(m_fileButton, &QPushButton::clicked, this, &His2DbDialog::chooseFile);
    connect(m_batchButton, &QPushButton::clicked, this, &His2DbDialog::convertFolder);
    connect(m_fileConvertButton, &QPushButton::clicked, this, &His2DbDialog::convertFile);
    // Goes to this class's reject(), which a running conversion turns into a request to stop.
    connect(m_quitButton, &QPushButton::clicked, this, &His2DbDialog::reject);
}

His2DbDialog::~His2DbDialog() = default;

// Expects forward slashes, which the caller makes from the native ones. Splitting off the folder
// first keeps a ".dat" in a folder's name untouched: "/a.dat/log.dat" becomes "/a.dat/log.csv".
// Without a slash lastIndexOf gives -1, so the folder is empty and the whole text is the name. A
// name without ".dat" gets the ending added: "run1" becomes "run1.csv".
QString His2DbDialog::csvPathForFile(const QString &datPath)
{
    int slash = datPath.lastIndexOf(QLatin1Char('/'));
    QString dir = datPath.left(slash + 1);
    QString name = datPath.mid(slash + 1);
    if (name.contains(QLatin1String(".dat")))
        name.replace(QLatin1String(".dat"), QLatin1String(".csv"));
    else
        name += QLatin1String(".csv");
    return dir + name;
}

void His2DbDialog::chooseFolder()
{
    // An empty answer means the choice was cancelled, and the text already entered stays. The path
    // is shown with native separators, which convertFolder() turns back.
    QString folder = m_services.chooseFolder(this);
    if (!folder.isEmpty())
        m_folderEdit->setText(QDir::toNativeSeparators(folder));
}

void His2DbDialog::chooseFile()
{
    QString file = m_services.chooseFile(this);
    if (!file.isEmpty())
        m_fileEdit->setText(QDir::toNativeSeparators(file));
}

void His2DbDialog::showAbout()
{
    QDialog box(this);
    box.setWindowTitle(QStringLiteral("About ZqHis2Db"));
    auto *icon = new QLabel(&box);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    auto *text = new QLabel(QStringLiteral("ZqHis2Db Version 1.0"), &box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    box.exec();
}

void His2DbDialog::reject()
{
    // Closing during a conversion stops it between two records; the window
    // closes once the conversion has wound up.
    if (m_converting) {
        // finish() reads this flag after the output has been committed or cancelled, and closes
        // the window then.
        m_quitRequested = true;
        return;
    }
    QDialog::reject();
}

// Called with true once the output is open and with false by finish(), so each run starts with the
// bar at 0. Quit stays enabled, as it is the way to stop a run.
void His2DbDialog::setBusy(bool busy)
{
    m_converting = busy;
    m_convertingLabel->setVisible(busy);
    m_progress->setVisible(busy);
    m_progress->setValue(0);
    // Both conversions share the window's state: neither may start again
    // while one runs.
    m_batchButton->setEnabled(!busy);
    m_fileConvertButton->setEnabled(!busy);
}

// On false there is no open output and the caller just releases its header; refusing the
// replacement needs no message. On true the output has to reach finish(), which ends it.
bool His2DbDialog::openCsv(const QString &csvPath, save_file *out)
{
    // An existing file is replaced only when the new one is complete.
    if (QFileInfo::exists(csvPath) && !m_services.confirm(this, QString::fromLatin1(kReplace)))
        return false;
    if (!save_file_open(out, nativePath(csvPath).constData())) {
        m_services.message(this, QMessageBox::Critical, QString::fromLatin1(kCreateFailed));
        return false;
    }
    return true;
}

// Appends one file's records to the output. False means the run must end: with *writeFailed set
// the output could not be written, without it the converter stopped early, as when the user quits.
// A file that cannot be opened adds no records and does not end a batch.
bool His2DbDialog::convertRecords(const QString &datPath, history_file_header *header, save_file *out,
                                  bool *writeFailed)
{
    *writeFailed = false;
    FILE *dat = std::fopen(nativePath(datPath).constData(), "rb");
    if (!dat)
        return true;
    int result = HIS_CSV_DONE;
    // The position at the end of the file gives its size. Less the header, that is what the
    // percentage is measured against.
    if (fseeko(dat, 0, SEEK_END) == 0) {
        Progress progress;
        progress.bar = m_progress;
        progress.quitRequested = &m_quitRequested;
        progress.size = int64_t(ftello(dat)) - header->data_start;
        // progressStep() asks the timer for its elapsed time, which is defined just for a started
        // one.
        progress.sinceEvents.start();
        if (fseeko(dat, off_t(header->data_start), SEEK_SET) == 0)
            result = his_csv_convert_records(header, dat, out, kEol, progressStep, &progress);
    }
    std::fclose(dat);
    *writeFailed = result == HIS_CSV_WRITE_ERROR;
    return result == HIS_CSV_DONE;
}

// The headings are built in memory and written in one go. The text is freed on both outcomes, and
// a failure while building counts as a failed write.
bool His2DbDialog::writeHeadings(history_file_header *header, save_file *out)
{
    his_csv_text_t headings = {};
    his_csv_append_headings(&headings, header, HIS_CSV_SECOND_HEADING_TOOL, kEol);
    bool ok = !headings.failed && save_file_write(out, headings.data, headings.length);
    his_csv_text_free(&headings);
    return ok;
}

void His2DbDialog::finish(save_file *out, bool completed, bool writeFailed)
{
    // The window leaves the busy state before any box opens, so it is usable again and reject()
    // closes normally.
    setBusy(false);
    // Each way through ends the output exactly once, by cancel or by commit. Success is reported
    // after the commit, since that can still fail. A stop by the user gets no message.
    if (!completed) {
        save_file_cancel(out);
        if (writeFailed)
            m_services.message(this, QMessageBox::Critical, QString::fromLatin1(kCreateFailed));
    } else if (!save_file_commit(out)) {
        m_services.message(this, QMessageBox::Critical, QString::fromLatin1(kCreateFailed));
    } else {
        m_services.message(this, QMessageBox::Information, QString::fromLatin1(kDone));
    }
    if (m_quitRequested) {
        // Cleared so that a later run of the same dialog is not stopped at its first step.
        m_quitRequested = false;
        QDialog::reject();
    }
}

// Converts the folder's files into one CSV. The headings come from the first file, whose header
// must be readable; later files add records alone.
void His2DbDialog::convertFolder()
{
    if (m_converting)
        return;
    const QString folder = QDir::fromNativeSeparators(m_folderEdit->text());
    const QString csvName = m_csvNameEdit->text();
    QDir dir(folder);
    // An empty path would make QDir list the current directory, so it is caught here. The match is
    // case-sensitive, so "A.DAT" is not taken, and unsorted means that files, including the one
    // giving the headings, come in directory order.
    const QStringList files = folder.isEmpty()
        ? QStringList()
        : dir.entryList({ QStringLiteral("*.dat") }, QDir::Files | QDir::CaseSensitive, QDir::Unsorted);
    if (files.isEmpty()) {
        m_services.message(this, QMessageBox::Critical, QString::fromLatin1(kFormatError));
        return;
    }
    const QString first = dir.filePath(files.first());
    history_file_header_t *header = zqhis_read_history_file_header(nativePath(first).constData());
    if (!header) {
        m_services.message(this, QMessageBox::Critical, QString::fromLatin1(kFormatError));
        return;
    }
    save_file_t out;
    if (!openCsv(dir.filePath(csvName + QLatin1String(".csv")), &out)) {
        zqhis_release_history_file_header(header);
        return;
    }
    setBusy(true);
    bool writeFailed = !writeHeadings(header, &out);
    // Records follow just when the headings were written. convertRecords() resets writeFailed
    // itself, so calling it after failed headings would lose that error.
    bool completed = !writeFailed && convertRecords(first, header, &out, &writeFailed);
    zqhis_release_history_file_header(header);
    // Starts at 1, as the first file is already in the output. A write error or a request to quit
    // clears completed and ends the loop.
    for (int i = 1; completed && i < files.size(); ++i) {
        const QString path = dir.filePath(files.at(i));
        history_file_header_t *next = zqhis_read_history_file_header(nativePath(path).constData());
        // A later file without a readable header is passed over, and the batch goes on.
        if (!next)
            continue;
        completed = convertRecords(path, next, &out, &writeFailed);
        zqhis_release_history_file_header(next);
    }
    finish(&out, completed, writeFailed);
}

void His2DbDialog::convertFile()
{
    if (m_converting)
        return;
    const QString datPath = QDir::fromNativeSeparators(m_fileEdit->text());
    // The header is checked before the output is opened, so a wrong path neither asks about
    // replacing a CSV nor creates one.
    history_file_header_t *header =
        datPath.isEmpty() ? nullptr : zqhis_read_history_file_header(nativePath(datPath).constData());
    if (!header) {
        m_services.message(this, QMessageBox::Critical, QString::fromLatin1(kFormatError));
        return;
    }
    save_file_t out;
    if (!openCsv(csvPathForFile(datPath), &out)) {
        zqhis_release_history_file_header(header);
        return;
    }
    setBusy(true);
    bool writeFailed = !writeHeadings(header, &out);
    bool completed = !writeFailed && convertRecords(datPath, header, &out, &writeFailed);
    // Released before finish(), which needs just the output and the two results and may keep a
    // message box open.
    zqhis_release_history_file_header(header);
    finish(&out, completed, writeFailed);
}

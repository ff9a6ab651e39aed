#ifndef QDESIGNER_H
#define QDESIGNER_H

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QErrorMessage>

class QDesignerClient;
class QDesignerServer;
class QDesignerWorkbench;
class QErrorMessage;
class QMainWindow;
class QPixmap;
class QTranslator;

// The designer's application object: splash screen, settings store names,
// command line, translations, the workbench, the screens named on the
// command line, and the dialog of the form editor's warnings.
class QDesigner : public QApplication
{
    Q_OBJECT
public:
    // Runs the whole start-up before it returns, reading the installation's
    // files from the directory that installation::directory() names then.
    QDesigner(int &argc, char **argv);
    ~QDesigner() override;

    QDesignerWorkbench *workbench() const { return m_workbench; }
    QMainWindow *activeMainWindow() const;
    void setActiveMainWindow(QMainWindow *window);

    // False when reading stopped at a bad option.
    bool parseCommandLine(QStringList &fileNames, QString &resourceDir);
    // The same for a given argument list, program name first.
    bool parseArguments(const QStringList &args, QStringList &fileNames, QString &resourceDir);
    void showWarningDialog(const QString &message);

    QString startupErrors() const { return m_initializationErrors; }
    QErrorMessage *warningDialog() const { return m_errorMessageDialog; }
    QDesignerServer *server() const { return m_server; }
    QDesignerClient *client() const { return m_client; }

    // The start-up picture: "splash.png" in `directory` (the installation
    // directory); a null picture when there is none.
    static QPixmap splashPicture(const QString &directory);
    // Installs into `app` the translations of the language that "lang.ini"
    // in `directory` names under key "language/name": "designer_" and "qt_"
    // followed by the name, from `translationDirectory`. A file that is
    // missing leaves its translator empty. Returns the two translators,
    // children of `app`.
    static QList<QTranslator *> installTranslations(QCoreApplication *app, const QString &directory,
                                                    const QString &translationDirectory);

    // The text of the messages the warning dialog takes.
    static const char *designerWarningPrefix() { return "Designer: "; }

signals:
    void initialized();

public slots:
    void showErrorMessage(const char *message);

protected:
    bool event(QEvent *event) override;

private slots:
    void initialize();
    void callCreateForm();

private:
    QDesignerServer *m_server = nullptr;
    QDesignerClient *m_client = nullptr;
    QDesignerWorkbench *m_workbench = nullptr;
    QPointer<QMainWindow> m_mainWindow;
    QPointer<QErrorMessage> m_errorMessageDialog;
    QString m_initializationErrors;
    QString m_lastErrorMessage;
    bool m_suppressNewFormShow = false;
};

#endif // QDESIGNER_H

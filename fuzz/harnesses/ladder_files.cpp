// The logic editor's files: a ladder program read into a document and
// written back (LADDER_PROGRAM), or the project files the editor reads
// beside it, picked by the first byte: the panel address of "zqrun.xml",
// the databases of "rtdb.xml", the function-block catalogue (LADDER_PROJECT).
#include "fuzz_qt.h"
#include "fuzz_support.h"

#include "ladderdoc.h"
#include "messages.h"
#include "projectfiles.h"


extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startQuietApplication(argc, argv);
    // Messages are dropped and dialogs cancelled: nothing waits for a user.
    struct Quiet : LadderMessages {
        void error(const QString &) override {}
        bool confirm(const QString &) override { return false; }
        SaveAnswer askSave(const QString &) override { return Discard; }
        void beep() override {}
    };
    static Quiet quiet;
    SetLadderMessages(&quiet);
    SetDialogRunner([](QDialog &) { return 0; });
    SetFileChooser([](bool, const QString &) { return QString(); });
    SetProcessLauncher([](const QString &, const QStringList &) { return false; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
#if defined(LADDER_PROGRAM)
    const QString path = QString::fromStdString(fuzz::writeScratch("ladder.xml", data, size));
    CZQPLCDevDoc doc;
    if (doc.ReadLadderFile(path)) {
        std::string out;
        doc.WriteLadderFile(out);
    }
#elif defined(LADDER_PROJECT)
    const uint8_t which = fuzz::takeByte(data, size);
    const QString path = QString::fromStdString(fuzz::writeScratch("project.xml", data, size));
    switch (which % 3) {
    case 0: {
        std::string address;
        ReadProjectAddress(path, address);
        break;
    }
    case 1: {
        std::vector<DatabaseNode> databases;
        ReadDatabaseFile(path, databases);
        break;
    }
    default: {
        std::vector<FunctionBlockGroup> groups;
        ReadFunctionBlockCatalogue(path, groups);
        break;
    }
    }
#else
#error "which file?"
#endif
    return 0;
}

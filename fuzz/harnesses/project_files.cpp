// The project's own files: "zqrun.xml" read into a project (its protected
// download password included) and written back (PROJECT_FILE), or
// "rtdb.xml" read into the designer's database model, searched and written
// back (RTDB_FILE).
#include "fuzz_qt.h"
#include "fuzz_support.h"

#include "projectfile.h"
#include "qhmiproject.h"
#include "rtdbmodel.h"


extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startQuietApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = QString::fromStdString(fuzz::scratchDir());
#if defined(PROJECT_FILE)
    fuzz::writeScratch("zqrun.xml", data, size);
    QHmiProject project(nullptr);
    project.setProjectPath(dir);
    if (readProjectFile(&project))
        writeProjectFile(&project);
#elif defined(RTDB_FILE)
    fuzz::writeScratch("rtdb.xml", data, size);
    UserDatabase root(dir);
    root.load();
    for (RtdbDatabase *database : root.databases()) {
        database->findGroup(QStringLiteral("g"));
        database->findData(QStringLiteral("v"));
    }
    root.save();
#else
#error "which file?"
#endif
    return 0;
}

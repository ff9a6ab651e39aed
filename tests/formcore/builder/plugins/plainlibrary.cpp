// A shared library that is no plug-in, lying in a plug-in folder.
extern "C" int plain_library_answer()
{
    return 42;
}

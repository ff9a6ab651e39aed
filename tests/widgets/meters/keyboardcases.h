// The keyboard cases that both builds share: the number and the text
// keyboard driven as the runtime core drives them, against the runtime
// core's "syskeyboard" items and the edit box of the build's GUI library
// (kbhost.h).
#ifndef KEYBOARDCASES_H
#define KEYBOARDCASES_H

#include <QObject>

#include <cstdint>

struct hmi_widget;

class KeyboardCases : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void numberKeyboardMakesItsEditBoxOnce();
    void numberKeysType_data();
    void numberKeysType();
    void numberEnterChecksTheLimits_data();
    void numberEnterChecksTheLimits();
    void numberEscWritesNoResult();
    void numberPromptComesFromTheSystemData();
    void paintEndAppliesThePasswordCharacter();

    void textKeysFollowShiftAndCaps_data();
    void textKeysFollowShiftAndCaps();
    void textCaretKeys();
    void textEnterWritesWhateverIsThere();
    void textKeyFacesShowTheShiftState();
    void keyboardsWithoutRecordDoNothing();

private:
    void *m_module = nullptr;
};

#endif

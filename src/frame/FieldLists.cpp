/*
 * Holds the two shared lists as function-local statics, created empty on first call.
 */
#include "FieldLists.h"

QStringList& fieldCaptions() {
    static QStringList captions;
    return captions;
}

QList<int>& dateFormats() {
    static QList<int> formats;
    return formats;
}

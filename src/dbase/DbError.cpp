#include "DbError.h"

namespace dbase {

const char* errorKindName(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::NotFound:
        return "not found";
    case ErrorKind::Damaged:
        return "damaged";
    case ErrorKind::InUse:
        return "in use";
    case ErrorKind::InvalidRequest:
        return "invalid request";
    case ErrorKind::Io:
        return "input/output error";
    }
    return "error";
}

} // namespace dbase

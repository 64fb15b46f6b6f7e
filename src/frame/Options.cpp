/*
 * Each options record is a function-local static, made with its defaults on first call and shared
 * after that.
 */
#include "Options.h"

GeneralOptions& generalOptions() {
    static GeneralOptions options;
    return options;
}

SecurityOptions& securityOptions() {
    static SecurityOptions options;
    return options;
}

LoginState& loginState() {
    static LoginState state;
    return state;
}

#pragma once

#include "Messages.h"

namespace platform {

// Shows messages as modal Qt message boxes titled with the program's name.
class MessageBoxResponder : public MessageResponder {
public:
    explicit MessageBoxResponder(QString title) : m_title(std::move(title)) {}
    MessageAnswer show(const Message& message) override;

private:
    QString m_title;
};

} // namespace platform

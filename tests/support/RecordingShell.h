#pragma once

#include "platform/Shell.h"

#include <QStringList>

// Records what the code under test hands to the desktop instead of starting anything.
class RecordingShell : public platform::Shell, public platform::HelpViewer {
public:
    RecordingShell() {
        m_previousShell = platform::setShell(this);
        m_previousHelp = platform::setHelp(this);
    }
    ~RecordingShell() override {
        platform::setShell(m_previousShell);
        platform::setHelp(m_previousHelp);
    }

    bool openDocument(const QString& path) override { return record("document " + path); }
    bool openMail(const QString& address) override { return record("mail " + address); }
    bool openWeb(const QString& address) override { return record("web " + address); }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        m_programs << (QStringList{program} + arguments);
        return record("program " + program);
    }
    void showTopic(int topic) override { m_helpTopics << topic; }
    QString lastFailure() const override { return m_answer ? QString() : m_failure; }

    // From now on every request is recorded and then refused, as by a desktop without the
    // program it needs, giving `failure` as its reason.
    void refuse(const QString& failure = {}) {
        m_answer = false;
        m_failure = failure;
    }

    QStringList requests;
    const QList<QStringList>& programs() const { return m_programs; }
    const QList<int>& helpTopics() const { return m_helpTopics; }

private:
    bool record(const QString& request) {
        requests << request;
        return m_answer;
    }
    bool m_answer = true;
    QString m_failure;
    platform::Shell* m_previousShell = nullptr;
    platform::HelpViewer* m_previousHelp = nullptr;
    QList<QStringList> m_programs;
    QList<int> m_helpTopics;
};

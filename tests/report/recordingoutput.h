#pragma once

#include "report/reportoutput.h"

#include <QString>

#include <functional>
#include <utility>

// What an output was given: whether it was opened and finished, and a copy of every page.
struct OutputLog
{
    QString fileName;
    bool opened = false;
    bool finished = false;
    PreparedReport report;
};

// An output that writes nothing and keeps what it is given in a log that outlives it; open()
// and finish() answer as told, and onFinish runs when the build hands over its last page.
class RecordingOutput final : public ReportOutput
{
public:
    explicit RecordingOutput(OutputLog &log, bool result = true, std::function<void()> onFinish = {})
        : m_log(log), m_result(result), m_onFinish(std::move(onFinish))
    {
    }

    bool open() override
    {
        m_log.opened = true;
        return true;
    }
    void addPage(const PreparedPage &page) override { m_log.report.pages.push_back(page); }
    bool finish() override
    {
        m_log.finished = true;
        if (m_onFinish)
            m_onFinish();
        return m_result;
    }

private:
    OutputLog &m_log;
    bool m_result;
    std::function<void()> m_onFinish;
};

// An output whose file cannot be created; what it is given all the same goes into the log.
class UnopenableOutput final : public ReportOutput
{
public:
    explicit UnopenableOutput(OutputLog &log) : m_log(log) {}

    bool open() override { return false; }
    void addPage(const PreparedPage &page) override { m_log.report.pages.push_back(page); }
    bool finish() override
    {
        m_log.finished = true;
        return false;
    }

private:
    OutputLog &m_log;
};

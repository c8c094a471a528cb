#pragma once

#include <QString>

#include <memory>

class QFileDevice;

// Where an OutputFile's bytes go, chosen by what the system finds at the name when it is
// opened. Destroyed without a successful commit(), it removes whatever temporary file it made.
class OutputTarget
{
public:
    virtual ~OutputTarget() = default;
    virtual QFileDevice &device() = 0;
    // Called once the device has been flushed without error: puts the bytes in place.
    virtual bool commit() = 0;
};

// Opens the target of OutputFile; null when it cannot be written.
std::unique_ptr<OutputTarget> openOutputTarget(const QString &fileName);

// Removes the temporary file of the output being written, if there is one; safe to call from a
// signal handler and from Windows' console control handler.
void discardPendingOutput() noexcept;

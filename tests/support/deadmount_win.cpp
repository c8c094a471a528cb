#include "tests/support/deadmount.h"

using namespace Qt::StringLiterals;

// Windows has no FUSE to stop a file system's daemon with; the tests that need a mount that
// never answers skip here, and those with a stalling file test stand in for them.
DeadMount::DeadMount()
    : m_unavailable(u"a mount that never answers is made with FUSE, which Windows lacks"_s)
{
}

DeadMount::~DeadMount() = default;

QString DeadMount::root() const
{
    return {};
}

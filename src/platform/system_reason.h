#pragma once

#include <QString>

namespace aligno {

// Why a system call failed, for a French message: the common reasons in French whatever the
// user's language, the system's own text for the rest.
QString systemReason(int error);

} // namespace aligno

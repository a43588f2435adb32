#pragma once

#include <QCoreApplication>

namespace aligno {

// The program's texts share one translation context, "Aligno", whatever class or layer shows them,
// so that a text keeps its translation when code moves. game/, which cannot see this header, uses
// QCoreApplication::translate("Aligno", ...) to the same effect.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(Aligno)
};

} // namespace aligno

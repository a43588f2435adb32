/*
 * Turns an errno value into the text shown after a failed system call. The common codes have their
 * own translated text, and any other value falls through the switch to the C library's
 * description. The code comes in as an argument, so a caller can keep it in a variable while
 * cleanup calls overwrite errno, then ask for its text.
 */
#include "platform/system_reason.h"

#include <cerrno>
#include <cstring>

#include "platform/texts.h"

namespace aligno {

QString systemReason(int error) {
    switch (error) {
    case ENOSPC:
        return Texts::tr("plus de place sur le disque");
    case EDQUOT:
        return Texts::tr("quota de disque dépassé");
    case EROFS:
        return Texts::tr("système de fichiers en lecture seule");
    case EACCES:
        return Texts::tr("permission refusée");
    case EPERM:
        return Texts::tr("opération non permise");
    case ENOENT:
        return Texts::tr("fichier ou dossier introuvable");
    case ENOTDIR:
        return Texts::tr("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return Texts::tr("est un dossier");
    case EIO:
        return Texts::tr("erreur d'entrée/sortie");
    case EFBIG:
        return Texts::tr("fichier trop volumineux");
    case ENAMETOOLONG:
        return Texts::tr("nom de fichier trop long");
    case ETIMEDOUT:
        return Texts::tr("délai d'attente dépassé");
    case EMFILE:
    case ENFILE:
        return Texts::tr("trop de fichiers ouverts");
    case ENOTCONN:
    case ESTALE:
        return Texts::tr("le partage n'est plus accessible");
    case ENOMEM:
        return Texts::tr("mémoire insuffisante");
    case EAGAIN:
        return Texts::tr("ressource momentanément indisponible");
    default:
        break;
    }
    // strerror is not safe on the workers that save the shared files; the GNU strerror_r is.
    char buffer[256];
    // The GNU form may return a pointer to a fixed string and leave buffer unwritten, so its
    // result is what must be read. fromLocal8Bit copies the text before buffer goes out of scope.
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

} // namespace aligno

/*
 * Turns an errno code into the French reason shown to the user: a fixed table for the reasons a
 * user can act upon, and the system's own text for any other code.
 */
#include "files/system_errors.h"

#include <cerrno>
#include <cstring>

namespace etabli {
namespace {

struct ErrorText {
  int code;
  const char* text;
};

// Why a write failed, in French: the reasons a user can act upon.
constexpr ErrorText kReasons[] = {
    {ENOENT, "fichier ou dossier introuvable"},
    {EACCES, "permission refusée"},
    {EPERM, "opération non permise"},
    {ENOSPC, "plus de place sur le disque"},
    {EDQUOT, "quota de disque dépassé"},
    {EROFS, "disque en lecture seule"},
    {EISDIR, "c'est un dossier"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {ENXIO, "aucun programme ne lit à l'autre bout"},
    {ENAMETOOLONG, "nom de fichier trop long"},
    {EFBIG, "fichier trop gros"},
    {EIO, "erreur d'entrée-sortie"},
    {EBUSY, "fichier occupé"},
    {EMFILE, "trop de fichiers ouverts"},
    {ENFILE, "trop de fichiers ouverts"},
    {EBADF, "la sortie est fermée"},
    {ELOOP, "trop de liens symboliques en chaîne"},
};

}  // namespace

std::string frenchReason(int code) {
  for (const ErrorText& reason : kReasons)
    if (reason.code == code) return reason.text;
  // A code outside the table, say N, gives "erreur système N (" followed by strerror's text for N
  // and ")".
  return "erreur système " + std::to_string(code) + " (" + std::strerror(code) + ")";
}


}  // namespace etabli

/*
 * Holds the common dialogs' wording as one table row per language and picks from it at run time.
 * Both public functions first ask WordsOfLanguage for the row, so a change of the interface
 * language shows in the next call. They return strings of their own, while the row and its
 * literals live as long as the program.
 */
#include "win32/DialogWords.h"

#include "win32/DialogCommon.h"
#include "win32/InterfaceLanguage.h"
#include "win32/ShellBrowse.h"

namespace win32 {
namespace {

// Each question has "%s" where the path goes.
struct Words {
  // The rows of kWords fill these fields by position. Since they all have one type, a field added
  // or moved here without the same change in every row still compiles, but shows the wrong text or
  // leaves a null pointer at the end of the row.
  const char16_t* language;
  const char16_t* open;
  const char16_t* saveAs;
  const char16_t* browseForFolder;
  const char16_t* color;
  const char16_t* font;
  const char16_t* print;
  const char16_t* pathMissing;
  const char16_t* fileMissing;
  const char16_t* create;
  const char16_t* replace;
};

// The English row has to stay first, as WordsOfLanguage falls back to it by index. A new language
// needs just a new row.
constexpr Words kWords[] = {
    {u"en", u"Open", u"Save As", u"Browse For Folder", u"Color", u"Font", u"Print",
     u"%s\nPath does not exist.\nCheck the path and try again.",
     u"%s\nFile not found.\nCheck the file name and try again.",
     u"%s\nThis file does not exist.\nDo you want to create it?", u"%s already exists.\nDo you want to replace it?"},
    {u"es", u"Abrir", u"Guardar como", u"Buscar carpeta", u"Color", u"Fuente", u"Imprimir",
     u"%s\nLa ruta de acceso no existe.\nCompruebe la ruta de acceso e inténtelo de nuevo.",
     u"%s\nNo se encuentra el archivo.\nCompruebe el nombre del archivo e inténtelo de nuevo.",
     u"%s\nEste archivo no existe.\n¿Desea crearlo?", u"%s ya existe.\n¿Desea reemplazarlo?"},
    {u"fr", u"Ouvrir", u"Enregistrer sous", u"Rechercher un dossier", u"Couleurs", u"Police", u"Imprimer",
     u"%s\nLe chemin d'accès n'existe pas.\nVérifiez le chemin d'accès et réessayez.",
     u"%s\nFichier introuvable.\nVérifiez le nom du fichier et réessayez.",
     u"%s\nCe fichier n'existe pas.\nVoulez-vous le créer ?", u"%s existe déjà.\nVoulez-vous le remplacer ?"},
    {u"de", u"Öffnen", u"Speichern unter", u"Ordner suchen", u"Farbe", u"Schriftart", u"Drucken",
     u"%s\nDer Pfad ist nicht vorhanden.\nÜberprüfen Sie den Pfad, und wiederholen Sie den Vorgang.",
     u"%s\nDie Datei wurde nicht gefunden.\nÜberprüfen Sie den Dateinamen, und wiederholen Sie den Vorgang.",
     u"%s\nDiese Datei ist nicht vorhanden.\nMöchten Sie sie erstellen?",
     u"%s ist bereits vorhanden.\nMöchten Sie sie ersetzen?"},
    {u"it", u"Apri", u"Salva con nome", u"Cerca cartella", u"Colore", u"Carattere", u"Stampa",
     u"%s\nPercorso inesistente.\nVerificare il percorso e riprovare.",
     u"%s\nFile non trovato.\nVerificare il nome del file e riprovare.", u"%s\nIl file non esiste.\nCrearlo?",
     u"%s esiste già.\nSostituirlo?"},
    {u"pt", u"Abrir", u"Guardar como", u"Procurar pasta", u"Cor", u"Tipo de letra", u"Imprimir",
     u"%s\nO caminho não existe.\nVerifique o caminho e tente novamente.",
     u"%s\nFicheiro não encontrado.\nVerifique o nome do ficheiro e tente novamente.",
     u"%s\nEste ficheiro não existe.\nPretende criá-lo?", u"%s já existe.\nPretende substituí-lo?"},
};

const Words& WordsOfLanguage() {
  const std::u16string language = UserInterfaceLanguage();
  // The whole string must equal the row's code, without regard to region or case rules; whatever
  // matches no row gets English.
  for (const Words& words : kWords)
    if (language == words.language) return words;
  return kWords[0];
}

}  // namespace

std::u16string CommonDialogTitle(std::u16string_view kind) {
  const Words& words = WordsOfLanguage();
  const std::pair<std::u16string_view, const char16_t*> titles[] = {
      {kOpenDialogName, words.open},   {kSaveDialogName, words.saveAs}, {kBrowseForFolderName, words.browseForFolder},
      {kColorDialogName, words.color}, {kFontDialogName, words.font},   {kPrintDialogName, words.print},
  };
  // The kinds are told apart by their text. One that matches none comes back unchanged, so a
  // program's own title can pass through here.
  for (const auto& [name, title] : titles)
    if (kind == name) return title;
  return std::u16string(kind);
}

std::u16string FileDialogQuestion(FileQuestion question, std::u16string_view path) {
  const Words& words = WordsOfLanguage();
  // The last branch takes whatever the tests before it did not name, so a new FileQuestion value
  // would get the replace question until it has a branch of its own.
  const char16_t* pattern = question == FileQuestion::kPathMissing   ? words.pathMissing
                            : question == FileQuestion::kFileMissing ? words.fileMissing
                            : question == FileQuestion::kCreate      ? words.create
                                                                     : words.replace;
  std::u16string text(pattern);
  // The 2 is the length of "%s". Each pattern must contain the mark, since replace throws when
  // find returns npos. The path is put in as plain text and not searched again, so a "%s" inside a
  // file name stays as it is: "a%s.txt" gives "a%s.txt already exists."
  text.replace(text.find(u"%s"), 2, path);
  return text;
}

}  // namespace win32

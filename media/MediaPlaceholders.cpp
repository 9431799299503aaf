/*
 * Hands out built-in pictures as Base64 text. Each accessor encodes its bytes on the first call
 * and keeps the result in a local static, so later calls return the same string without encoding
 * again.
 */
#include "MediaPlaceholders.h"

#include "datafiles/Base64.h"

// Drawn by MakeMediaPlaceholders into the build's generated source.
extern const unsigned char kGeneralPlaceholderPng[];
// The arrays are declared without a bound, so sizeof cannot measure them here and each needs its
// size beside it.
extern const unsigned kGeneralPlaceholderPngSize;
extern const unsigned char kWebVideoPlaceholderJpeg[];
extern const unsigned kWebVideoPlaceholderJpegSize;
extern const unsigned char kSelectionMarkPng[];
extern const unsigned kSelectionMarkPngSize;
extern const unsigned char kWebVideoBadgePng[];
extern const unsigned kWebVideoBadgePngSize;

namespace {

CString EncodedText(const unsigned char* bytes, unsigned size) {
  Base64 serializer;
  return CString(serializer.Encode(bytes, size).c_str());
}

}  // namespace

const CString& PlaceholderThumbnail() {
  // C++ runs this initialisation once even when several threads, such as thumbnail workers, arrive
  // together.
  static const CString text = EncodedText(kGeneralPlaceholderPng, kGeneralPlaceholderPngSize);
  return text;
}

const CString& WebVideoPlaceholderThumbnail() {
  static const CString text = EncodedText(kWebVideoPlaceholderJpeg, kWebVideoPlaceholderJpegSize);
  return text;
}

const CString& SelectionMarkPicture() {
  static const CString text = EncodedText(kSelectionMarkPng, kSelectionMarkPngSize);
  return text;
}

const CString& WebVideoBadgePicture() {
  static const CString text = EncodedText(kWebVideoBadgePng, kWebVideoBadgePngSize);
  return text;
}

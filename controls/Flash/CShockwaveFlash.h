// The stand-in for the Shockwave Flash control: it keeps the movie's path
// and the variables set on the movie (so that they can be read back, as a
// movie's script would), and draws a placeholder (the movie's file name on
// a grey field) where the movie would play. No movie script runs, so the
// control never fires FSCommand on its own.
#pragma once

#include <map>
#include <string>

#include "com/ControlFrame.h"
#include "controls/Flash/IShockwaveFlash.h"

class CShockwaveFlash final : public com::Control<IShockwaveFlash, CShockwaveFlash> {
 public:
  static constexpr COLORREF kPlaceholderColor = RGB(0xC0, 0xC0, 0xC0);

  CShockwaveFlash();

  static std::span<const com::DispatchMember<CShockwaveFlash>> DispatchMembers(std::type_identity<IShockwaveFlash>);

  HRESULT get_Movie(BSTR* path) override;
  HRESULT put_Movie(BSTR path) override;
  HRESULT SetVariable(BSTR name, BSTR value) override;
  HRESULT GetVariable(BSTR name, BSTR* value) override;

 protected:
  void OnDraw(HDC hdc, const RECT& bounds) override;

 private:
  std::u16string movie_;
  std::map<std::u16string, std::u16string> variables_;
};

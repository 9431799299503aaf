#include "clients/ClientBrowser.h"

#include "clients/CCompactFlash.h"
#include "clients/CMainDatabaseDlg.h"
#include "session/ClientBrowserRunner.h"
#include "session/RecorderCardRunner.h"

void RegisterClientBrowser() {
  TheClientBrowserRunner() = [](CWnd* launcher) {
    CMainDatabaseDlg browser(launcher);
    ClientBrowserAnswer answer;
    answer.accepted = browser.DoModal() == IDOK;
    if (answer.accepted) {
      answer.reviewMode = browser.m_nReviewMode;
      answer.openDisplaySession = browser.m_bOpenDisplaySession;
    }
    return answer;
  };
}

void RegisterRecorderCard() {
  TheRecorderCardRunner() = [](CWnd* launcher) {
    CCompactFlash card(launcher);
    card.DoModal();
  };
}

// The program's entry hands the launcher the dialogs of the client layer
// that it opens: the client and session browser and the recorder card
// dialog.
#pragma once

void RegisterClientBrowser();
void RegisterRecorderCard();

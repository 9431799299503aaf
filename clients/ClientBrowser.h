// The program's entry hands the launcher the client and session browser.
#pragma once

void RegisterClientBrowser();

# SPDX-License-Identifier: AGPL-3.0-or-later
# Lays out what a setup program places beside Kestrum.dll, twice: complete
# ("complete") and without the help file ("missing-file"). The driver files
# are placeholders; the monitor is the test monitor, in the subfolder where
# Kestrum looks for the monitor of the prefix's architecture.
# Usage: cmake -DLAYOUT=dir -DLIBRARY=Kestrum.dll -DMONITOR=Tavrolmonnt.dll
#              -DMONITOR_FOLDER=DriverFiles[/x64] -P make_layouts.cmake
set(driver_files PSCRIPT5.DLL PS5UI.DLL PSCRIPT.HLP ScrivantoPRN.PPD PSCRIPT.NTF PSCRPTFE.NTF)
foreach(variant complete missing-file)
  set(folder ${LAYOUT}/${variant})
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder}/DriverFiles)
  file(COPY ${LIBRARY} DESTINATION ${folder})
  file(WRITE ${folder}/Scrivanto.exe "placeholder for the program the port starts\n")
  foreach(file ${driver_files})
    file(WRITE ${folder}/DriverFiles/${file} "placeholder driver file ${file}\n")
  endforeach()
  file(COPY ${MONITOR} DESTINATION ${folder}/${MONITOR_FOLDER})
endforeach()
file(REMOVE ${LAYOUT}/missing-file/DriverFiles/PSCRIPT.HLP)

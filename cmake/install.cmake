# Installing: a portable program folder.
#
#   cmake --install <build> --prefix <folder>
#
# fills <folder> with the programs at its root (each front end installs its
# own), and beside them:
#   - the starter files "Baza.bzk" and "Iskluchenie.txt", copied only where
#     no such file exists yet, so what a person taught is never overwritten;
#   - the settings file "Nastroyki.ini" and the forbidden-word list
#     "Zapret.txt", only into a new folder (one without "Baza.bzk" before):
#     an old folder given a new program keeps its ways;
#   - "zorvan.png", the icon, and "zorvan.desktop", a desktop entry that
#     starts the program of this folder.
# When the prefix is /usr or /usr/local, the desktop entry and the icon are
# also put where desktop menus look: share/applications and
# share/icons/hicolor/<size>/apps.

# Builds the starter files from their readable sources in data/.
set(ZORVAN_DATA_OUTPUT_DIR ${PROJECT_BINARY_DIR}/starter-data)
add_subdirectory(data)

# The desktop entry starts the window; a build without it starts the terminal
# front end in a terminal.
if(TARGET zorvan)
  set(zorvan_desktop_program zorvan)
  set(zorvan_desktop_terminal false)
elseif(TARGET zorvan-tui)
  set(zorvan_desktop_program zorvan-tui)
  set(zorvan_desktop_terminal true)
else()
  set(zorvan_desktop_program "")
endif()

# The icon is drawn for the window, in three sizes.
set(zorvan_icon_dir ${PROJECT_SOURCE_DIR}/src/app/qt/icons)
set(zorvan_icon_sizes)
foreach(size 16 32 48)
  if(EXISTS ${zorvan_icon_dir}/zorvan-${size}.png)
    list(APPEND zorvan_icon_sizes ${size})
  endif()
endforeach()

# Values the install step needs, fixed now; the prefix is known only then.
install(CODE "
  set(zorvan_starter_dir [[${ZORVAN_DATA_OUTPUT_DIR}]])
  set(zorvan_work_dir [[${PROJECT_BINARY_DIR}/install-work]])
  set(zorvan_desktop_template [[${PROJECT_SOURCE_DIR}/data/zorvan.desktop.in]])
  set(zorvan_desktop_program [[${zorvan_desktop_program}]])
  set(zorvan_desktop_terminal [[${zorvan_desktop_terminal}]])
  set(zorvan_icon_dir [[${zorvan_icon_dir}]])
  set(zorvan_icon_sizes [[${zorvan_icon_sizes}]])
")

install(CODE [[
  set(zorvan_folder "${CMAKE_INSTALL_PREFIX}")

  # The settings only into a new folder; the knowledge files only where the
  # folder has none yet.
  set(base "$ENV{DESTDIR}${zorvan_folder}/Baza.bzk")
  set(settings "$ENV{DESTDIR}${zorvan_folder}/Nastroyki.ini")
  if(NOT EXISTS "${base}" AND NOT IS_SYMLINK "${base}" AND NOT EXISTS "${settings}"
     AND NOT IS_SYMLINK "${settings}")
    file(INSTALL DESTINATION "${zorvan_folder}" TYPE FILE FILES "${zorvan_starter_dir}/Nastroyki.ini")
    set(forbidden "$ENV{DESTDIR}${zorvan_folder}/Zapret.txt")
    if(NOT EXISTS "${forbidden}" AND NOT IS_SYMLINK "${forbidden}")
      file(INSTALL DESTINATION "${zorvan_folder}" TYPE FILE FILES "${zorvan_starter_dir}/Zapret.txt")
    endif()
  endif()
  foreach(name Baza.bzk Iskluchenie.txt)
    set(installed "$ENV{DESTDIR}${zorvan_folder}/${name}")
    if(EXISTS "${installed}" OR IS_SYMLINK "${installed}")
      message(STATUS "Kept as it is: ${installed}")
    else()
      file(INSTALL DESTINATION "${zorvan_folder}" TYPE FILE FILES "${zorvan_starter_dir}/${name}")
    endif()
  endforeach()

  # The icon: the largest picture beside the programs.
  set(icon "")
  if(zorvan_icon_sizes)
    list(GET zorvan_icon_sizes -1 largest)
    file(MAKE_DIRECTORY "${zorvan_work_dir}")
    configure_file("${zorvan_icon_dir}/zorvan-${largest}.png" "${zorvan_work_dir}/zorvan.png" COPYONLY)
    file(INSTALL DESTINATION "${zorvan_folder}" TYPE FILE FILES "${zorvan_work_dir}/zorvan.png")
    set(icon "${zorvan_folder}/zorvan.png")
  endif()

  # A desktop-entry string: backslashes doubled.
  function(zorvan_desktop_string out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
  endfunction()

  if(zorvan_desktop_program)
    # Exec: the program's absolute path in double quotes, with \ " ` $ escaped
    # inside the quotes and % doubled, then escaped once more as a string.
    set(exec "${zorvan_folder}/${zorvan_desktop_program}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    string(REPLACE "%" "%%" exec "${exec}")
    zorvan_desktop_string(ZORVAN_DESKTOP_EXEC "\"${exec}\"")
    set(ZORVAN_DESKTOP_TERMINAL "${zorvan_desktop_terminal}")

    file(MAKE_DIRECTORY "${zorvan_work_dir}/folder" "${zorvan_work_dir}/menu")
    zorvan_desktop_string(ZORVAN_DESKTOP_ICON "${icon}")
    configure_file("${zorvan_desktop_template}" "${zorvan_work_dir}/folder/zorvan.desktop" @ONLY)
    file(INSTALL DESTINATION "${zorvan_folder}" TYPE FILE
         FILES "${zorvan_work_dir}/folder/zorvan.desktop"
         PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)

    # The desktop menu of the whole system.
    string(REGEX REPLACE "/+$" "" prefix "${zorvan_folder}")
    if(prefix STREQUAL "/usr" OR prefix STREQUAL "/usr/local")
      set(ZORVAN_DESKTOP_ICON "zorvan")
      configure_file("${zorvan_desktop_template}" "${zorvan_work_dir}/menu/zorvan.desktop" @ONLY)
      file(INSTALL DESTINATION "${prefix}/share/applications" TYPE FILE
           FILES "${zorvan_work_dir}/menu/zorvan.desktop")
      foreach(size IN LISTS zorvan_icon_sizes)
        file(MAKE_DIRECTORY "${zorvan_work_dir}/${size}")
        configure_file("${zorvan_icon_dir}/zorvan-${size}.png" "${zorvan_work_dir}/${size}/zorvan.png" COPYONLY)
        file(INSTALL DESTINATION "${prefix}/share/icons/hicolor/${size}x${size}/apps" TYPE FILE
             FILES "${zorvan_work_dir}/${size}/zorvan.png")
      endforeach()
    endif()
  endif()
]])

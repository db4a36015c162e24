# quillbrook_copy_fixture(FIXTURE DIR): copies every entry of the fixture
# folder FIXTURE into DIR (which must exist). Symbolic links (the species
# files beside an example basin) are copied as the files they point to;
# folders are copied whole.
function(quillbrook_copy_fixture fixture dir)
    file(GLOB entries ${fixture}/*)
    foreach(entry ${entries})
        get_filename_component(real ${entry} REALPATH)
        get_filename_component(name ${entry} NAME)
        if(IS_DIRECTORY ${real})
            file(COPY ${real}/ DESTINATION ${dir}/${name})
        else()
            configure_file(${real} ${dir}/${name} COPYONLY)
        endif()
    endforeach()
endfunction()

# quillbrook_fresh_copy(FIXTURE DIR): DIR emptied, then FIXTURE copied in.
function(quillbrook_fresh_copy fixture dir)
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
    quillbrook_copy_fixture(${fixture} ${dir})
endfunction()

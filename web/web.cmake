# The page of quendorak serve: web/src bundled by esbuild (from web/'s
# node_modules: npm ci in web/, which scripts/setup.sh runs) into
# app.js and app.css (the pupil's page and the teacher's), then embedded with the HTML as
# Qt resources, so that the server fetches nothing at run time. The
# vocabulary of the editor's language is written from the rule table by
# quendorak-grammars into the build tree and bundled as the module
# "quendorak-vocabulary". Without the
# packages the server is built without its page and says so; in CI the
# page must build. Sets web_resources.
set(web_dir ${PROJECT_SOURCE_DIR}/web)
set(web_esbuild ${web_dir}/node_modules/.bin/esbuild)
set(web_resources "")
find_program(NODE_PROGRAM node)
if(NODE_PROGRAM AND EXISTS ${web_esbuild})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/web)
    file(GLOB web_sources CONFIGURE_DEPENDS ${web_dir}/src/*.js ${web_dir}/src/*.css)
    set(bundles ${out}/app.js ${out}/app.css)
    set(web_vocabulary ${CMAKE_CURRENT_BINARY_DIR}/quendorak-vocabulary.js)
    add_custom_command(OUTPUT ${web_vocabulary}
        COMMAND quendorak-grammars codemirror ${web_vocabulary}
        DEPENDS quendorak-grammars
        COMMENT "The vocabulary of the page's editor, from the rule table"
        VERBATIM)
    add_custom_command(OUTPUT ${bundles}
        COMMAND ${web_esbuild} ${web_dir}/src/app.js --alias:quendorak-vocabulary=${web_vocabulary}
                --bundle --minify --format=iife --target=es2020 --log-level=warning --outdir=${out}
        DEPENDS ${web_sources} ${web_vocabulary} ${web_dir}/package-lock.json
        COMMENT "The page of quendorak serve (esbuild)"
        VERBATIM)
    quendorak_add_resources(web_resources web web ${bundles} ${web_dir}/index.html)
elseif("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "node or ${web_dir}/node_modules missing: the page of quendorak serve must build in CI (npm ci in ${web_dir})")
else()
    message(STATUS "quendorak serve is built without its page: run 'npm ci' in ${web_dir} (scripts/setup.sh does), then cmake again")
endif()

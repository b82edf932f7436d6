# bash completion for brisko

_brisko()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local form= word i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        [[ $word == -- ]] && { form=${form:-window}; break; }
        [[ -z $form && ( $word == --info || $word == --convert ) ]] && form=$word
    done
    case $prev in
        --output-folder) local IFS=$'\n'; COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --output | --files-from) local IFS=$'\n'; COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --jobs) return ;;
    esac
    if [[ $cur == -* && $i -eq $COMP_CWORD ]]; then
        case $form in
            --info) COMPREPLY=($(compgen -W '--json --help --' -- "$cur")) ;;
            --convert) COMPREPLY=($(compgen -W '--output-folder --output --overwrite --no-overwrite --jobs
                --no-tags --json --quiet -q --files-from --null -0 --help --' -- "$cur")) ;;
            *) COMPREPLY=($(compgen -W '--info --convert --help --version --' -- "$cur")) ;;
        esac
        return
    fi
    # MPEG audio files and playlists, folders to go into (and to convert)
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    COMPREPLY=($(compgen -d -- "$cur")
        $(compgen -f -X '!*.@([mM][pP][123]|[mM]3[uU]|[pP][lL][sS])' -- "$cur"))
}
complete -F _brisko brisko
